// The message window, the confirmation box and the about box on real
// widgets, the placement over the main window, and calls from a worker.
#include "core/appstate.h"
#include "core/inputcheck.h"
#include "core/messageservice.h"
#include "core/scriptedmessageservice.h"
#include "core/windowregistry.h"
#include "modalhelper.h"
#include "ui/helpdocument.h"
#include "ui/placement.h"
#include "ui/uiwindows.h"
#include "ui/widgetmessageservice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QThread>

using namespace morvell;
using morvell::testing::WhenModalShown;

// Drives the real message windows by answering each modal from WhenModalShown callbacks. It then
// compares what the callbacks saw with the expected texts and with the placement rule.
class MessageWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The main window here is a plain widget at a fixed geometry. It is registered before the UI
    // windows so that the placement checks have a frame to measure.
    Windows().RegisterWindow(QStringLiteral("TfmMain"), [](QWidget*) {
      auto* main = new QWidget;
      main->setObjectName(QStringLiteral("TfmMain"));
      main->setGeometry(100, 50, 634, 448);
      return main;
    });
    RegisterUiWindows(Windows());
    Windows().CreateAll();
    QVERIFY(Windows().Find<QWidget>(QStringLiteral("TVideoMessage")) != nullptr);
    QVERIFY(Windows().Find<QWidget>(QStringLiteral("TYesNo")) != nullptr);
    Windows().MainWindow()->show();
    // Waiting until it is exposed gives it a real frame geometry before any modal places itself
    // over it.
    QVERIFY(QTest::qWaitForWindowExposed(Windows().MainWindow()));
  }

  void cleanupTestCase() { Windows().DestroyAll(); }

  // Each row gives the window title, the label's tooltip and a colour that the label's style sheet
  // must contain.
  void messageWindow_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("colour");
    QTest::newRow("error") << true << QStringLiteral("Ошибка") << QStringLiteral("Собщение об ошибке")
                           << QStringLiteral("#ff0000");
    QTest::newRow("information") << false << QStringLiteral("Сообщение") << QStringLiteral("Собщение о завершении операции")
                                 << QStringLiteral("#000080");
  }

  void messageWindow() {
    QFETCH(bool, error);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, colour);
    // 300 characters, more than the 255 the window shows, so the cut is checked as well.
    const QString text(300, QChar(0x0416));
    QString seenTitle, seenText, seenHint, seenStyle, seenButton;
    QPoint seenPos, expectedPos;
    WhenModalShown([&](QWidget* modal) {
      auto* label = modal->findChild<QLabel*>(QStringLiteral("LabelMessage"));
      auto* ok = modal->findChild<QPushButton*>(QStringLiteral("vmOK"));
      // Closing the window when a control is missing lets the modal return, so the comparisons
      // fail instead of hanging.
      if (label == nullptr || ok == nullptr) return modal->close();
      seenTitle = modal->windowTitle();
      seenText = label->text();
      seenHint = label->toolTip();
      seenStyle = label->styleSheet();
      seenButton = ok->text();
      seenPos = modal->pos();
      // The expected corner is computed from the live frames while the modal is shown, using the
      // standard rule.
      expectedPos = PlacementPoint(TPlacement::Standard, Windows().MainWindow()->frameGeometry(),
                                   modal->frameGeometry().width());
      QTest::mouseClick(ok, Qt::LeftButton);
      return true;
    });
    // ShowError answers false and ShowInfo answers true, which the comparison with !error checks.
    const bool result = error ? Messages().ShowError(text) : Messages().ShowInfo(text);
    QCOMPARE(result, !error);
    QCOMPARE(seenTitle, caption);
    QCOMPARE(seenText, text.left(255));
    QCOMPARE(seenHint, hint);
    QVERIFY(seenStyle.contains(colour));
    QCOMPARE(seenButton, QStringLiteral("OK"));
    QCOMPARE(seenPos, expectedPos);
  }

  // A message that comes while another is shown (a worker's, say) is shown
  // in a window of its own after it; the first keeps its text.
  void aSecondMessageDoesNotTakeTheFirstsPlace() {
    QString firstText, secondText, firstAfter;
    WhenModalShown([&](QWidget* first) {
      auto* firstLabel = first->findChild<QLabel*>(QStringLiteral("LabelMessage"));
      firstText = firstLabel->text();
      // Registered before the second message is shown, so it answers the nested modal that
      // ShowError opens from inside the first callback.
      WhenModalShown([&, first, firstLabel](QWidget* second) {
        secondText = second->findChild<QLabel*>(QStringLiteral("LabelMessage"))->text();
        firstAfter = firstLabel->text();
        QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("vmOK")), Qt::LeftButton);
        // Queued, so the first window is clicked only after the second one's modal loop has
        // returned.
        QTimer::singleShot(0, first, [first] {
          QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("vmOK")), Qt::LeftButton);
        });
      });
      // Blocks until the second window closes, while the first stays open.
      Messages().ShowError(QStringLiteral("second"));
    });
    Messages().ShowInfo(QStringLiteral("first"));
    QCOMPARE(firstText, QStringLiteral("first"));
    QCOMPARE(secondText, QStringLiteral("second"));
    // The first window's label must still read "first" after the second message was shown.
    QCOMPARE(firstAfter, QStringLiteral("first"));
  }

  void confirmationBox_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("keypad Enter") << "keypadEnter" << true;
    QTest::newRow("Esc") << "escape" << false;
    QTest::newRow("button yes") << "yes" << true;
    QTest::newRow("button no") << "no" << false;
    // Closing the box without a button answers no, as Esc does.
    QTest::newRow("closed") << "close" << false;
    // Enter answers yes even when the No button has focus.
    QTest::newRow("Enter with focus on no") << "focusNoEnter" << true;
  }

  void confirmationBox() {
    QFETCH(QString, action);
    QFETCH(bool, answer);
    QString seenQuestion, seenTitle;
    QPoint seenPos, expectedPos;
    WhenModalShown([&](QWidget* box) {
      seenQuestion = box->findChild<QLabel*>(QStringLiteral("LabelWarning"))->text();
      seenTitle = box->windowTitle();
      seenPos = box->pos();
      // The confirmation box follows the centred rule, unlike the message window's standard rule.
      expectedPos = PlacementPoint(TPlacement::Centred, Windows().MainWindow()->frameGeometry(),
                                   box->frameGeometry().width());
      auto* yes = box->findChild<QPushButton*>(QStringLiteral("ButtonYes"));
      auto* no = box->findChild<QPushButton*>(QStringLiteral("ButtonNo"));
      if (action == "enter") QTest::keyClick(box, Qt::Key_Return);
      if (action == "keypadEnter") QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
      if (action == "escape") QTest::keyClick(box, Qt::Key_Escape);
      if (action == "yes") QTest::mouseClick(yes, Qt::LeftButton);
      if (action == "no") QTest::mouseClick(no, Qt::LeftButton);
      if (action == "close") box->close();
      if (action == "focusNoEnter") {
        no->setFocus();
        QTest::keyClick(no, Qt::Key_Return);
      }
    });
    QCOMPARE(Messages().Confirm(QStringLiteral("Завершить работу?"), QStringLiteral("Выход из программы")), answer);
    QCOMPARE(seenQuestion, QStringLiteral("Завершить работу?"));
    QCOMPARE(seenTitle, QStringLiteral("Выход из программы"));
    QCOMPARE(seenPos, expectedPos);
  }

  void workerCallsRunOnTheMainThread() {
    TScriptedMessageService scripted;
    TMessageServiceScope scope(scripted);
    // The scripted service answers the next confirmation with true.
    scripted.Answer(true);
    // Starts as true, so a false result proves that ShowError ran and answered.
    bool errorResult = true;
    bool confirmResult = false;
    QThread* worker = QThread::create([&] {
      errorResult = Messages().ShowError(QStringLiteral("w"));
      confirmResult = Messages().Confirm(QStringLiteral("q"), QStringLiteral("c"));
      Messages().ShowActivity(QStringLiteral("a"));
    });
    worker->start();
    // QTRY_ processes the main thread's events while it waits, which the calls sent from the
    // worker need in order to be answered.
    QTRY_VERIFY(worker->isFinished());
    // Waited for separately, since the activity record may arrive after the worker has ended.
    QTRY_COMPARE(scripted.Count(TShownKind::Activity), 1);
    delete worker;
    QCOMPARE(errorResult, false);
    QCOMPARE(confirmResult, true);
    // Every recorded call must have run on the main thread, whichever thread made it.
    for (const TShown& entry : scripted.Shown()) QCOMPARE(entry.thread, QThread::currentThread());
  }

  void refusedInputFlashesTheHintPanel() {
    QLabel panel(QStringLiteral("hint before"));
    WidgetMessages().SetHintPanel(&panel);
    // "1.5" is refused as an unsigned number, and the refusal callback turns the hint panel into a
    // red "Неверный ввод".
    QVERIFY(!CheckInput(QStringLiteral("1.5"), kInputUnsigned, SignalBadInput));
    QCOMPARE(panel.text(), QStringLiteral("Неверный ввод"));
    QVERIFY(panel.styleSheet().contains(QStringLiteral("red")));
    // A second refusal meanwhile keeps the text to put back.
    SignalBadInput();
    // The panel returns by itself to its earlier text and navy style; QTRY_ waits for that with
    // the event loop running.
    QTRY_COMPARE(panel.text(), QStringLiteral("hint before"));
    QVERIFY(panel.styleSheet().contains(QStringLiteral("navy")));
    WidgetMessages().SetHintPanel(nullptr);
  }

  void aboutBox() {
    QLabel panel(QStringLiteral("hint before"));
    WidgetMessages().SetHintPanel(&panel);
    QString seenVersion, seenTitle, seenPanel;
    QPoint seenPos, expectedPos;
    WhenModalShown([&](QWidget* box) {
      seenTitle = box->windowTitle();
      seenVersion = box->findChild<QLabel*>(QStringLiteral("ProgramVersion"))->text();
      // Read while the box is open, since the panel shows the click prompt only during the about
      // box.
      seenPanel = panel.text();
      seenPos = box->pos();
      expectedPos = PlacementPoint(TPlacement::Centred, Windows().MainWindow()->frameGeometry(),
                                   box->frameGeometry().width());
      box->close();
    });
    Messages().ShowAbout();
    QCOMPARE(seenTitle, QStringLiteral("О программе"));
    QCOMPARE(seenVersion, QStringLiteral("Morvell версия: ") + ProgramFileVersion());
    QCOMPARE(seenPanel, QStringLiteral("Щелкните мышкой для продолжения"));
    QCOMPARE(seenPos, expectedPos);
    // Afterwards the panel has its earlier text back.
    QCOMPARE(panel.text(), QStringLiteral("hint before"));
    // Created for the showing and gone afterwards.
    QVERIFY(Windows().MainWindow()->findChild<QWidget*>(QStringLiteral("TVideoKV_About")) == nullptr);
    WidgetMessages().SetHintPanel(nullptr);
  }

  // "Помощь" says where it looked when no manual is there, and opens the
  // help window (once) when one is.
  void helpOpensTheManualOrSaysWhereItLooked() {
    TScriptedMessageService scripted;
    TMessageServiceScope scope(scripted);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent"));
    // An empty temporary directory and a path that does not exist give no manual, a false result
    // and one error that names both places.
    QVERIFY(!OpenHelpDocument({dir.path(), missing}));
    QCOMPARE(scripted.Count(TShownKind::Error), 1);
    QVERIFY(scripted.Shown().at(0).text.contains(QDir::toNativeSeparators(dir.path())));
    QVERIFY(scripted.Shown().at(0).text.contains(QDir::toNativeSeparators(missing)));

    QFile title(dir.filePath(QStringLiteral("README.md")));
    QVERIFY(title.open(QIODevice::WriteOnly));
    // With README.md written, the temporary directory counts as holding a manual.
    title.write("# Manual\n\ntext\n");
    title.close();
    QVERIFY(OpenHelpDocument({missing, dir.path()}));
    // Opening twice over the same folder must add neither an error nor a second visible help
    // window.
    QVERIFY(OpenHelpDocument({missing, dir.path()}));
    QCOMPARE(scripted.Count(TShownKind::Error), 1);
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QStringLiteral("THelpWindow") && widget->isVisible()) ++windows;
    }
    QCOMPARE(windows, 1);
  }
};

// QTEST_MAIN creates the application for the widgets and runs initTestCase, each test slot and
// then cleanupTestCase.
QTEST_MAIN(MessageWindowsTest)
#include "tst_messagewindows.moc"
