// The bench test window offscreen on a simulated line: the channel test's
// passes and failures, the internal data file, the command 18 loop and the
// calibrator, each loop ended by its "Стоп".
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "controlclicks.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/fmmtest.h"
#include "tools/utilitytexts.h"

using namespace morvell;
using namespace morvell::testing;
using morvell::sim::testing::SimLine;

namespace {

// Turns a UTF-8 text constant into a QString.
QString Utf(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Each slot builds its own simulated line and window. init gives every test fresh settings, a
// fresh working directory and an empty message log, and cleanup closes the port the test opened.
class BenchTests : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    // Written to the temporary settings, so the window reads 20 instead of any user value.
    settings::SleepRead.Write(20);
    QDir::setCurrent(dir_.path());
    // Removes a data file left by an earlier test, so the line counts below start from nothing.
    QFile::remove(TfmTest::DataFilePath());
    messages_.Clear();
  }
  void cleanup() {
    if (handle_ != -1) comCloseDevice(handle_);
    handle_ = -1;
  }

  void channelTestCountsPassesAndFailures() {
    SimLine sim("[transducer]\naddress = 5\n");
    Open(sim);
    Click(window_.get(), "RunCanalTest");
    QCOMPARE(window_->Running(), TfmTest::TLoop::Channel);
    // A running channel test disables TestX until the loop ends.
    QVERIFY(!Enabled(window_.get(), "TestX"));
    // The pass label begins with the pass count and ends with the address mark followed by 05.
    QTRY_VERIFY(
        Text(window_.get(), "CanalPassLabel").startsWith(QStringLiteral("3") + Utf(utilitytexts::kAddressMark)));
    QVERIFY(Text(window_.get(), "CanalPassLabel").endsWith(Utf(utilitytexts::kAddressMark) + QStringLiteral("05")));
    // Two silent answers show up as an error count of 2.
    sim.injectFault(5, "silence times=2");
    QTRY_COMPARE(Text(window_.get(), "CanalErrorLabel"), QStringLiteral("2"));
    // Each loop has its own stop button: RxSpeedButton3 leaves the channel test running,
    // ExitButton stops it.
    Click(window_.get(), "RxSpeedButton3");  // another loop's stop leaves it running
    QCOMPARE(window_->Running(), TfmTest::TLoop::Channel);
    Click(window_.get(), "ExitButton");
    QTRY_COMPARE(window_->Running(), TfmTest::TLoop::None);
    QVERIFY(Enabled(window_.get(), "TestX"));
  }

  void insideDataWritesItsReadsUntilASilentOne() {
    SimLine sim("[transducer]\naddress = 3\nvariant = 0x04\nversion = 21\n");
    Open(sim);
    window_->findChild<QWidget*>("C2")->setProperty("checked", true);
    Click(window_.get(), "TestX");
    QTRY_COMPARE(window_->Running(), TfmTest::TLoop::None);
    QCOMPARE(Text(window_.get(), "InsideReadLabel"), QStringLiteral("14"));
    QStringList lines = FileLines();
    QCOMPARE(lines.size(), 16);
    QVERIFY(lines[1].startsWith(QStringLiteral("Run 00-02: 02, 00, 04, 15, ")));
    QVERIFY(lines[14].startsWith(QStringLiteral("Run 13-02: 02, 0D, ")));
    QVERIFY(lines[14].endsWith(QStringLiteral(", End")));
    QVERIFY(lines[15].startsWith(Utf("Стоп : ")));

    // Command 23 falls silent after five answers: the loop stops at 5 reads with 1 error, writes 7
    // lines and shows no error message.
    sim.injectFault(3, "silence cmd=23 after=5");
    Click(window_.get(), "TestX");
    QTRY_COMPARE(window_->Running(), TfmTest::TLoop::None);
    QCOMPARE(Text(window_.get(), "InsideReadLabel"), QStringLiteral("5"));
    QCOMPARE(Text(window_.get(), "InsideErrorLabel"), QStringLiteral("1"));
    lines = FileLines();
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[6].startsWith(Utf("Стоп : ")));
    QCOMPARE(messages_.Count(TShownKind::Error), 0);
  }

  void insideDataWithoutADevice() {
    SimLine sim("[transducer]\naddress = 12\n");
    Open(sim);
    Click(window_.get(), "TestX");
    // Ten silent addresses, each waited out.
    QTRY_COMPARE_WITH_TIMEOUT(window_->Running(), TfmTest::TLoop::None, 60000);
    // Only the no-device message is shown, and no data file is created.
    QCOMPARE(messages_.MessageTexts(), QStringList{Utf(utilitytexts::kNoDevice)});
    QVERIFY(!QFile::exists(TfmTest::DataFilePath()));
  }

  void command18LoopAndTheCalibrator() {
    // A calibrator module at address 0 and a transducer at address 1.
    SimLine sim("[rk3742]\naddress = 0\n[transducer]\naddress = 1\nversion = 9\n");
    Open(sim);
    // RxSpeedButton2 starts the command 18 loop, which must run at least three cycles without an
    // error.
    Click(window_.get(), "RxSpeedButton2");
    QTRY_VERIFY(Text(window_.get(), "CycleLabel").toInt() >= 3);
    QCOMPARE(Text(window_.get(), "CycleErrorLabel"), QStringLiteral("0"));
    Click(window_.get(), "ExitButton");  // the channel test's stop leaves it running
    QCOMPARE(window_->Running(), TfmTest::TLoop::Command18);
    Click(window_.get(), "RxSpeedButton3");
    QTRY_COMPARE(window_->Running(), TfmTest::TLoop::None);

    // This loop ends on its own; it must have sent command 41 to address 1 with 5 as the first
    // parameter.
    Click(window_.get(), "RxSpeedButton1");
    QTRY_COMPARE(window_->Running(), TfmTest::TLoop::None);
    QCOMPARE(messages_.Count(TShownKind::Error), 0);
    const auto requests = sim.requests();
    QVERIFY(std::any_of(requests.begin(), requests.end(),
                        [](const auto& r) { return r.address == 1 && r.command == 41 && r.params[0] == 5; }));

    // Closing the window ends a running loop first.
    Click(window_.get(), "RxSpeedButton2");
    // reject stops the loop synchronously: it is already ended when reject returns, without any
    // wait.
    window_->reject();
    QCOMPARE(window_->Running(), TfmTest::TLoop::None);
  }

 private:
  void Open(SimLine& sim) {
    // Opens the simulated port directly at 9600 with RTS off and hands that channel to a new
    // window.
    handle_ = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(handle_ != -1);
    window_ = std::make_unique<TfmTest>();
    window_->Prepare(handle_);
  }
  // Returns the data file's non-empty lines, or an empty list if the file cannot be opened.
  static QStringList FileLines() {
    QFile file(TfmTest::DataFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
  int32_t handle_ = -1;
  std::unique_ptr<TfmTest> window_;
  TScriptedMessageService messages_;
  // Declared after messages_, so it is built after the scripted service and destroyed before it,
  // which keeps that service installed for the whole life of the test object.
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(BenchTests)
#include "tst_benchtests.moc"
