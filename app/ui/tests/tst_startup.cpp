// Start-up: the production switch, windows created in their order, and the
// crash log written by an exception during creation or in the message loop.
#include "core/appstate.h"
#include "core/scriptedmessageservice.h"
#include "core/windowregistry.h"
#include "ui/morvellapplication.h"
#include "ui/startup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <stdexcept>

using namespace morvell;

namespace {

// Hands the given parent to a bare widget, so a window made with a non-null main window becomes
// its child.
QWidget* PlainWindow(QWidget* parent) { return new QWidget(parent); }

// Gives an empty array when the file cannot be opened, so a crash log that was never written reads
// as empty instead of failing the read.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test. It moves the working directory into the temporary folder, so a stray
  // Err.log there can be detected. It also removes the log left by an earlier test, since the one
  // folder serves every test, and forgets the messages recorded so far.
  void init() {
    QVERIFY(dir_.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    // The crash log lies in the state folder, not in the working directory.
    qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("state")).toUtf8());
    QFile::remove(CrashLog());
    shown_.Clear();
  }

  // Puts back the working directory and the environment, so later tests and the removal of the
  // temporary folder are not affected.
  void cleanup() {
    QDir::setCurrent(previousDir_);
    qunsetenv("XDG_STATE_HOME");
  }

  // Windows are registered as indices 5, 0, 2, 1. CreateAll still makes them in CreationOrder and
  // skips the unregistered 3 and 4. The second CreateAll makes nothing new, so exactly four names
  // are recorded.
  void windowsAreCreatedOnceInTheirOrder() {
    TWindowRegistry registry;
    QStringList created;
    const QStringList order = TWindowRegistry::CreationOrder();
    QCOMPARE(order.size(), 60);
    QCOMPARE(order.first(), QStringLiteral("TfmMain"));
    // Registered out of order; one in between missing.
    for (int i : {5, 0, 2, 1}) {
      // Captures i by value so each factory records its own index. Any window after the first
      // throws if no main window reached it.
      registry.RegisterWindow(order[i], [&, i](QWidget* main) {
        created << order[i];
        // Every window after the main one gets the main window.
        if (i != 0 && main == nullptr) throw std::logic_error("no main window");
        return PlainWindow(main);
      });
    }
    // Registering the about box as a kept window is refused, with false.
    QVERIFY(!registry.RegisterWindow(QStringLiteral("TVideoKV_About"), PlainWindow));
    registry.CreateAll();
    registry.CreateAll();
    QCOMPARE(created, (QStringList{order[0], order[1], order[2], order[5]}));
    QCOMPARE(registry.CreatedCount(), 4);
    QVERIFY(registry.Window(order[3]) == nullptr);
    // DestroyAll takes the created count back to zero.
    registry.DestroyAll();
    QCOMPARE(registry.CreatedCount(), 0);
  }

  // Open on an unknown command answers false. Once the command is registered, the request reaches
  // the handler unchanged, here with address 0x0A. A command registered without a row gets
  // TBeforeOpen::Nothing.
  void commandsOpenOnlyWhenRegistered() {
    TWindowRegistry registry;
    QVERIFY(!registry.HasCommand(QStringLiteral("ArchiveViewer")));
    QVERIFY(!registry.Open(QStringLiteral("ArchiveViewer")));
    int address = -1;
    registry.RegisterCommand(QStringLiteral("ArchiveViewer"), [&](const TOpenRequest& request) {
      address = request.address;
      return true;
    });
    TOpenRequest request;
    request.address = 0x0A;
    QVERIFY(registry.Open(QStringLiteral("ArchiveViewer"), request));
    QCOMPARE(address, 0x0A);
    QCOMPARE(registry.Opening(QStringLiteral("ArchiveViewer"))->before, TBeforeOpen::Nothing);
  }

  // A command's row is found under its aliases too, and the names keep
  // their order of registration (the order of placed menu items).
  void commandRowsAndAliases() {
    TWindowRegistry registry;
    TCommandOpening row{TBeforeOpen::AskAddress, TReadingAround::Paused};
    row.aliases = QStringList{QStringLiteral("SpeedCheck")};
    int opened = 0;
    // The handler counts its calls and always answers true.
    registry.RegisterCommand(QStringLiteral("LineCheck"), [&](const TOpenRequest&) { return ++opened > 0; }, row);
    registry.RegisterCommand(QStringLiteral("ArchiveViewer"), [](const TOpenRequest&) { return true; });
    QVERIFY(registry.HasCommand(QStringLiteral("SpeedCheck")));
    // The alias gives the very same row pointer as the command's own name.
    QCOMPARE(registry.Opening(QStringLiteral("SpeedCheck")), registry.Opening(QStringLiteral("LineCheck")));
    QCOMPARE(registry.Opening(QStringLiteral("SpeedCheck"))->reading, TReadingAround::Paused);
    QVERIFY(registry.Open(QStringLiteral("SpeedCheck")));
    QCOMPARE(opened, 1);
    QVERIFY(registry.Opening(QStringLiteral("Unknown")) == nullptr);
    // Only the registered names are listed, not the alias.
    QCOMPARE(registry.CommandNames(), (QStringList{QStringLiteral("LineCheck"), QStringLiteral("ArchiveViewer")}));
  }

  // The zero-delay timer fires once the message loop runs. Closing the main window ends RunProgram
  // with 0 even though another window is still shown. All windows are destroyed and no crash log
  // is written.
  void closingTheMainWindowEndsTheRun() {
    TWindowRegistry registry;
    registry.RegisterWindow(QStringLiteral("TfmMain"), PlainWindow);
    registry.RegisterWindow(QStringLiteral("TfmSynkTime"), PlainWindow);
    QTimer::singleShot(0, [&] {
      QCOMPARE(StartupStage(), kStageRunning);
      registry.Window(QStringLiteral("TfmSynkTime"))->show();
      registry.MainWindow()->close();
    });
    QCOMPARE(RunProgram(*qApp, registry), 0);
    QCOMPARE(registry.CreatedCount(), 0);
    QVERIFY(!QFile::exists(CrashLog()));
  }

  // Windows 0 to 2 are made, then the fourth throws. RunProgram returns 1, the fifth is never
  // made, the three made are destroyed, and the exception text is shown once.
  void crashWhileTheFourthWindowIsCreated() {
    TWindowRegistry registry;
    const QStringList order = TWindowRegistry::CreationOrder();
    bool fifthCreated = false;
    for (int i = 0; i < 3; ++i) registry.RegisterWindow(order[i], PlainWindow);
    // The return type is written out because a lambda whose body only throws would otherwise be
    // deduced as returning void.
    registry.RegisterWindow(order[3], [](QWidget*) -> QWidget* { throw std::runtime_error("fourth"); });
    registry.RegisterWindow(order[4], [&](QWidget* main) {
      fifthCreated = true;
      return PlainWindow(main);
    });
    QCOMPARE(RunProgram(*qApp, registry), 1);
    QVERIFY(!fifthCreated);
    QCOMPARE(registry.CreatedCount(), 0);
    const QString log = QString::fromUtf8(ReadFile(CrashLog()));
    // The log must be one line: 150, 25 spaces, then two space-separated words and a newline.
    QVERIFY2(QRegularExpression(QStringLiteral("^150 {25}\\S+ \\S+\\n$")).match(log).hasMatch(), qPrintable(log));
    QCOMPARE(shown_.Count(TShownKind::Exception), 1);
    QCOMPARE(shown_.Shown().at(0).text, QStringLiteral("fourth"));
    QVERIFY(!QFile::exists(QStringLiteral("Err.log")));  // nothing in the working directory
  }

  // An exception thrown from a timer inside the message loop still ends the run with 1. It writes
  // a single log line starting with 65535 and 25 spaces.
  void crashInTheMessageLoop() {
    TWindowRegistry registry;
    registry.RegisterWindow(QStringLiteral("TfmMain"), PlainWindow);
    QTimer::singleShot(0, [] { throw std::runtime_error("menu command"); });
    QCOMPARE(RunProgram(*qApp, registry), 1);
    const QByteArray log = ReadFile(CrashLog());
    QVERIFY2(log.startsWith("65535" + QByteArray(25, ' ')), log.constData());
    QCOMPARE(log.count('\n'), 1);
    QCOMPARE(shown_.Shown().at(0).text, QStringLiteral("menu command"));
  }

  // A thrown int is not a standard exception: it is shown once with empty text and writes no log.
  void foreignExceptionIsShownEmptyAndNotLogged() {
    TWindowRegistry registry;
    registry.RegisterWindow(QStringLiteral("TfmMain"), PlainWindow);
    QTimer::singleShot(0, [] { throw 42; });
    QCOMPARE(RunProgram(*qApp, registry), 1);
    QVERIFY(!QFile::exists(CrashLog()));
    QCOMPARE(shown_.Count(TShownKind::Exception), 1);
    QCOMPARE(shown_.Shown().at(0).text, QString());
  }

  void unwritableCrashLogStillShowsTheException() {
    // A directory at the log's path keeps the file from being written. The final rmdir succeeding
    // also proves nothing was put inside it.
    QVERIFY(QDir().mkpath(CrashLog()));
    TWindowRegistry registry;
    registry.RegisterWindow(QStringLiteral("TfmMain"), [](QWidget*) -> QWidget* { throw std::runtime_error("x"); });
    QCOMPARE(RunProgram(*qApp, registry), 1);
    QCOMPARE(shown_.Count(TShownKind::Exception), 1);
    QVERIFY(QDir().rmdir(CrashLog()));
  }

  // main set LC_ALL to a Russian locale, yet LC_NUMERIC must read "C". So 50.0 formats as "50.000"
  // with a point.
  void cFunctionsKeepThePointWhateverTheUserLocale() {
    // The program object was made under the environment's locale.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", 50.0);
    QCOMPARE(QByteArray(text), QByteArray("50.000"));
  }

  // Only an exact match as the first argument after the program name counts. Lower case, an
  // appended letter, another position or no argument all give false.
  void productionSwitch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("production");
    QTest::newRow("switch") << QStringList{"morvell", "REJLIJCWA"} << true;
    QTest::newRow("lower case") << QStringList{"morvell", QStringLiteral("REJLIJCWA").toLower()} << false;
    QTest::newRow("appended") << QStringList{"morvell", QStringLiteral("REJLIJCWA") + "X"} << false;
    QTest::newRow("second argument") << QStringList{"morvell", "x", "REJLIJCWA"} << false;
    QTest::newRow("none") << QStringList{"morvell"} << false;
  }

  void productionSwitch() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, production);
    QCOMPARE(IsProductionSwitch(arguments), production);
  }

 private:
  // Lies under the XDG_STATE_HOME that init points into the temporary folder.
  QString CrashLog() const { return dir_.filePath(QStringLiteral("state/morvell/Err.log")); }

  // One folder for the whole test object, removed when the object is destroyed.
  QTemporaryDir dir_;
  QString previousDir_;
  TScriptedMessageService shown_;
  // Declared after shown_, so it is built after it and torn down before it. It installs the
  // recorder as the message service for every test.
  TMessageServiceScope scope_{shown_};
};

// The locale variable is set before the application object exists, so that object is made under
// it.
int main(int argc, char** argv) {
  // As a Russian user would start it (where that locale is installed).
  qputenv("LC_ALL", "ru_RU.UTF-8");
  TMorvellApplication app(argc, argv);
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
