// The averaged-data log window offscreen against the simulated line: a run
// appended to the log, "Останов" keeping the button disabled until the
// worker has ended, the header file begun by "Заголовок", a failed sample
// reported, and a silent device that opens no window.
#include "core/scriptedmessageservice.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "childcontrol.h"
#include "io4710.h"
#include "journals/datalogtexts.h"
#include "journals/fmmdatalog.h"
#include "sim_line.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// Port number the simulator listens on; initTestCase opens the channel on this same port, so every
// request the window sends reaches the simulated line.
constexpr int kPort = 18;
// The simulated line holds one transducer at address 3, the address each Prepare call below uses;
// no device is seeded at address 9, which the last test relies on.
constexpr char kSeed[] =
    "[transducer]\naddress = 3\nvariant = 0x17\nversion = 23\ninput = 5\nload = 0.5\npower_factor = 0.8\nmoving = off\n";

using morvell::testing::Child;

// A file that cannot be opened reads as an empty array, so a missing log makes the later
// comparisons fail instead of throwing.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class DataLogWindowTest : public QObject {
  Q_OBJECT

 private:
  // settingsDir_ receives QSettings and workDir_ becomes the current folder, so settings and the
  // log files stay inside folders removed when the test object is destroyed.
  QTemporaryDir settingsDir_, workDir_;
  QString previousDir_;
  TScriptedMessageService service_;
  std::unique_ptr<SimLine> sim_;
  // Stays IO4710_NO_CHANNEL until initTestCase opens the port; cleanupTestCase closes whatever is
  // here.
  int32_t channel_ = IO4710_NO_CHANNEL;

 private slots:
  void initTestCase() {
    // Redirected before any setting is read or written, so MediumDataCount and MediumDataFileName
    // never touch the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(workDir_.path());  // the log files go to the current folder
    // The simulator is created before comOpenDevice because the channel is opened on the port it
    // serves.
    sim_ = std::make_unique<SimLine>(kSeed, morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  // The channel is closed before the simulator behind it is destroyed, the reverse of the opening
  // order, and the previous folder is restored last.
  void cleanupTestCase() {
    comCloseDevice(channel_);
    sim_.reset();
    QDir::setCurrent(previousDir_);
  }
  // Cleared before each test, so MessageTexts and Count see only what that test caused.
  void init() { service_.Clear(); }

  void headerThenAveragesInOneLog() {
    TMessageServiceScope scope(service_);
    // Written before the window is created, so the spin box starts at 2, as checked below.
    settings::MediumDataCount.Write(2);
    TfmDataLog w;
    QVERIFY(w.Prepare(channel_, 3));
    w.show();
    QCOMPARE(Child<QSpinBox>(&w, "MedimCountEdit")->value(), 2);
    // The header button writes the header and sets MediumDataFileName, which is read right after
    // it; the run later appends to that same file.
    QTest::mouseClick(Child<QPushButton>(&w, "RxSpeedButton1"), Qt::LeftButton);
    const QString name = settings::MediumDataFileName.Read();
    QVERIFY(name.startsWith(QStringLiteral("MediumPhaseData")));
    QVERIFY(name.endsWith(QStringLiteral(".txt")));
    const QByteArray header = Read(name);
    QVERIFY(header.contains("  4710-17     51     1                \r\n"));

    auto* run = Child<QPushButton>(&w, "RunButton");
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(run->text(), Utf8(datalogtexts::kStop));
    QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 20000);
    QCOMPARE(run->text(), Utf8(datalogtexts::kReadDone));
    QCOMPARE(service_.MessageTexts(), QStringList{});
    const QByteArray log = Read(name);
    QVERIFY(log.startsWith(header));
    // Three rows each ending in CR LF split on LF into three pieces plus one empty trailing piece,
    // giving four.
    const QList<QByteArray> rows = log.mid(header.size()).split('\n');
    QCOMPARE(rows.size(), 4);  // three rows, each ending in CR LF
    // The expected row is built with the window's own separator, so the check holds under any
    // locale.
    const char decimal = TfmDataLog::DecimalSeparator();
    QVERIFY(rows[0].startsWith(QByteArray("  2") + decimal + "5000   220" + decimal + "00"));
  }

  void stopKeepsTheButtonDisabledUntilTheWorkerEnds() {
    TMessageServiceScope scope(service_);
    // The name is set ahead, so the test can check afterwards that a stopped run created no file
    // under it.
    settings::MediumDataFileName.Write(QStringLiteral("stopped.txt"));
    TfmDataLog w;
    QVERIFY(w.Prepare(channel_, 3));
    w.show();
    // 500 samples keep the worker busy well past the 200 ms wait, so the second click stops a run
    // that is still going.
    Child<QSpinBox>(&w, "MedimCountEdit")->setValue(500);
    auto* run = Child<QPushButton>(&w, "RunButton");
    QTest::mouseClick(run, Qt::LeftButton);
    QTest::qWait(200);
    QTest::mouseClick(run, Qt::LeftButton);
    // Right after Stop, either the button is disabled while the worker finishes, or the worker has
    // already ended.
    QVERIFY(!run->isEnabled() || !w.Running());
    QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 20000);
    QVERIFY(run->isEnabled());
    // The count typed into the spin box is saved to settings even though the run was stopped.
    QCOMPARE(settings::MediumDataCount.Read(), 500);
    QVERIFY(!QFile::exists(QStringLiteral("stopped.txt")));  // a stopped run writes nothing
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  void aFailedSampleIsReported() {
    TMessageServiceScope scope(service_);
    settings::MediumDataFileName.Write(QStringLiteral("failed.txt"));
    TfmDataLog w;
    QVERIFY(w.Prepare(channel_, 3));
    w.show();
    Child<QSpinBox>(&w, "MedimCountEdit")->setValue(3);
    // The fault is injected before the run, so exactly one sample of the three gets no answer from
    // address 3.
    sim_->injectFault(3, "silence once cmd=7 after=5");
    QTest::mouseClick(Child<QPushButton>(&w, "RunButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 20000);
    // Cleared so the following tests talk to a device that answers again.
    sim_->clearFaults(3);
    QCOMPARE(service_.MessageTexts(), QStringList{TextNoAnswer(3)});
    QVERIFY(!QFile::exists(QStringLiteral("failed.txt")));
  }

  void aSilentDeviceOpensNoWindow() {
    TMessageServiceScope scope(service_);
    // The scripted service answers the system box with Ok, so the modal box does not block the
    // test.
    service_.AnswerBox(TBoxAnswer::Ok);
    TfmDataLog w;
    // Nothing answers at address 9, so the identity cannot be read and OpenForDevice returns false
    // after showing one box.
    QVERIFY(!w.OpenForDevice(channel_, 9));
    QCOMPARE(service_.Count(TShownKind::SystemBox), 1);
    QCOMPARE(service_.Shown().back().text, Utf8(datalogtexts::kIdentityNotRead));
  }
};

QTEST_MAIN(DataLogWindowTest)
#include "tst_datalog.moc"
