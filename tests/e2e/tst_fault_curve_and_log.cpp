// A fault and its numbers from the main window: "Просмотр формы кривой" asks
// the address, opens the curve window for the device, "Получить" draws the
// buffer; "Усредненные данные " opens the averaged-data log, "Заголовок"
// begins a log file and "Читать" appends the averages to it.
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "journals/fmmcurve.h"
#include "journals/fmmdatalog.h"
#include "main/fmmmain.h"
#include "mainwindowrig.h"
#include "modalhelper.h"
#include "ui/questions.h"
#include "windowlist.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::testing::TMainWindowRig;
using morvell::testing::WhenModalShown;

namespace {

// Four curve buffers in the seed set the record-count maximum checked in the curve step.
constexpr char kSeed[] =
    "[transducer]\naddress = 5\nvariant = 0x17\nversion = 23\ncurve = 1\ncurve_buffers = 4\n"
    "load = 0.5\nmoving = off\n";

}  // namespace

// Two slots share one running program: curveFromTheMenu starts it, and averagesFromTheMenu uses it
// without starting again. Only cleanupTestCase stops it.
class FaultCurveAndLog : public QObject {
  Q_OBJECT

 private:
  TMainWindowRig rig_;
  TScriptedMessageService& service_ = rig_.service;
  // Made the working directory for the run, so files written with relative names land in a
  // throwaway folder.
  QTemporaryDir work_;
  QString previousDir_;

 private slots:
  void initTestCase() {
    rig_.Prepare(kSeed, {});
    // The previous directory is kept so that cleanupTestCase can restore it.
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(work_.path());
  }
  void cleanupTestCase() {
    // The program is stopped first because the last slot leaves it running. Then the directory is
    // restored and the rig released.
    rig_.Stop();
    QDir::setCurrent(previousDir_);
    rig_.Release();
  }

  void curveFromTheMenu() {
    QVERIFY(rig_.Start(RegisterProgramWindows));
    SetAddressAsked(false);
    service_.Answer(QStringLiteral("5"));
    // -1 marks a value the modal callback never reached.
    int samples = -1, scrollMaximum = -1, capacity = -1;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmCurve*>(modal);
      QVERIFY(window != nullptr);
      // The window loads before its record count is read; the count's maximum is only meaningful
      // once loading ends.
      QVERIFY(QTest::qWaitFor([&] { return !window->Busy(); }, 20000));
      auto* count = window->findChild<QSpinBox*>(QStringLiteral("GetRecordCount"));
      capacity = count->maximum();
      count->setValue(160);
      window->findChild<QPushButton*>(QStringLiteral("ButtonGet"))->click();
      QVERIFY(QTest::qWaitFor([&] { return !window->Busy(); }, 30000));
      samples = window->Data().Count();
      scrollMaximum = window->findChild<QScrollBar*>(QStringLiteral("CurveScroll"))->maximum();
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::CurveView));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    // 10920 records across four buffers is 2730 per buffer.
    QCOMPARE(capacity, 10920);  // four buffers
    QCOMPARE(samples, 160);
    QCOMPARE(scrollMaximum, 80);
  }

  void averagesFromTheMenu() {
    SetAddressAsked(false);
    service_.Answer(QStringLiteral("5"));
    QString name;
    WhenModalShown([&](QWidget* modal) {
      auto* window = qobject_cast<TfmDataLog*>(modal);
      QVERIFY(window != nullptr);
      window->findChild<QSpinBox*>(QStringLiteral("MedimCountEdit"))->setValue(2);
      window->findChild<QPushButton*>(QStringLiteral("RxSpeedButton1"))->click();
      // The file name is read only after the first button's click, which must have set it; the run
      // then appends to that file.
      name = settings::MediumDataFileName.Read();
      window->findChild<QPushButton*>(QStringLiteral("RunButton"))->click();
      QVERIFY(QTest::qWaitFor([&] { return !window->Running(); }, 20000));
      window->close();
    });
    QVERIFY(rig_.Trigger(TCommand::AveragedData));
    QCOMPARE(service_.Count(TShownKind::Error), 0);
    QFile log(name);
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(name));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Blank line, date, device table (2 lines), blank line, phase header, three phases, end.
    QCOMPARE(lines.size(), 10);
    // The second device-table line begins with the model and the seed's variant 0x17, written as
    // 4710-17.
    QVERIFY(lines[3].startsWith("  4710-17"));
    // The decimal separator follows the locale, so the first average, 2.5000, is accepted with a
    // comma or a point.
    QVERIFY(lines[6].mid(2).startsWith(lines[6].contains(',') ? "2,5000" : "2.5000"));
  }
};

// Builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(FaultCurveAndLog)
#include "tst_fault_curve_and_log.moc"
