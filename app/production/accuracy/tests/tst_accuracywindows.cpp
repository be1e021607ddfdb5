// The comparison and averaged-values windows offscreen against two
// simulated transducers on channel A's line; the comparison's own search on
// its worker.
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "channels/channelslots.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "devices/findtexts.h"
#include "io4710.h"
#include "modalhelper.h"
#include "production/accuracy/fmmaverval.h"
#include "production/accuracy/fmmdart.h"
#include "production/accuracy/mphasetestarchive.h"
#include "sim_line.h"

using namespace morvell;

// Offscreen window tests; each one starts with fresh settings, an empty message script and a new
// simulated line with channel A open on it.
class AccuracyWindows : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // Settings go to the temporary folder so that the values written here stay out of the user's
    // own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
    sim_.emplace("[transducer]\naddress = 1\nload = 0.51\nmoving = off\n"
                 "[transducer]\naddress = 5\nload = 0.5\nmoving = off\n");
    // Channel A is opened before each test so that the tests can check it is still usable after
    // the window closes.
    QVERIFY(OpenChannel(ChannelA, sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
  }
  void cleanup() {
    CloseChannel(ChannelA);
    sim_.reset();
  }

  // Address 5 is the reference, shown first in D1Label. Current 0.51 against 0.5 gives 102.0 and
  // equal voltages give 100.0.
  void comparisonShowsPercentagesAndLeavesChannelAOpen() {
    TFoundDevice tested, reference;
    tested.address = 1;
    reference.address = 5;
    for (TFoundDevice* d : {&tested, &reference}) {
      d->portNumber = sim_->comPort();
      d->speed = 9600;
      d->canalMode = IO_CANAL_DIRECT;
    }
    TfmDART window;
    bool shown = false;
    // The check runs once the modal window is up. Clicking Run starts the reading, and the window
    // is closed only when ACurrent has text.
    morvell::testing::WhenModalShown([&](QWidget*) {
      QCOMPARE(window.findChild<QLabel*>("D1Label")->text().left(4), QStringLiteral("0x5 "));
      window.findChild<QPushButton*>("RunButton")->click();
      auto* current = window.findChild<QLabel*>("ACurrent");
      morvell::testing::WhenTrue([current] { return !current->text().isEmpty(); }, [&window, &shown, current] {
        QCOMPARE(current->text(), QStringLiteral("102.0"));
        QCOMPARE(window.findChild<QLabel*>("AVoltage")->text(), QStringLiteral("100.0"));
        shown = true;
        window.reject();
      });
    });
    QVERIFY(window.OpenWith(tested, reference));
    QVERIFY(shown);
    TSensorType identity{};
    // The window must not close channel A: a type request on it still answers.
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 1, &identity), 1);  // channel A still reads
  }

  // With addresses searched from 1 to 5 both transducers are found. Stopping at 4 finds only
  // address 1, so the window refuses to open and shows the two-devices message.
  void comparisonSearchesOnItsWorker_data() {
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("two");
    QTest::newRow("two on the working port") << 5 << true;
    QTest::newRow("only one") << 4 << false;
  }

  void comparisonSearchesOnItsWorker() {
    QFETCH(int, last);
    QFETCH(bool, two);
    settings::MinFindAddress.Write(1);
    settings::MaxFindAddress.Write(last);
    settings::FindDeviceMask.Write(1);
    settings::StopOnFindFirst.Write(1);
    settings::DeviceFindType.Write(1);
    TfmDART window;
    bool searched = false;
    if (two)
      morvell::testing::WhenModalShown([&](QWidget*) {
        auto* run = window.findChild<QPushButton*>("RunButton");
        auto* d1 = window.findChild<QLabel*>("D1Label");
        // The reading waits for the search's result, taken on this thread.
        QCOMPARE(run->isEnabled(), !d1->text().isEmpty());
        morvell::testing::WhenTrue([run] { return run->isEnabled(); }, [&window, &searched, d1] {
          QCOMPARE(d1->text().left(4), QStringLiteral("0x5 "));
          searched = true;
          window.reject();
        });
      });
    // Open is false when fewer than two devices are found, and then the window is never shown.
    QCOMPARE(window.Open(), two);
    QCOMPARE(searched, two);
    QCOMPARE(messages_.MessageTexts(), two ? QStringList{} : QStringList{Utf8(findtexts::kTwoDevicesNeeded)});
    TSensorType identity{};
    // The search must give channel A back open afterwards.
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 1, &identity), 1);  // the working channel given back
  }

  void averagedValuesAfterThirtyTwoReadings() {
    // Every fixed pause taken while this object lives is recorded instead of being slept.
    TRecordedPauses pauses;
    TfmmAvVal window;
    bool read = false;
    morvell::testing::WhenModalShown([&](QWidget*) {
      auto* save = window.findChild<QPushButton*>("ButtonSave");
      QVERIFY(!save->isEnabled());
      window.findChild<QPushButton*>("ButtonGetData")->click();
      morvell::testing::WhenTrue([save] { return save->isEnabled(); }, [&window, &read] {
        QVERIFY(!window.findChild<QLabel*>("TokALabelV")->text().isEmpty());
        QVERIFY(!window.findChild<QLabel*>("PeverrCLabelV")->text().isEmpty());
        read = true;
        window.reject();
      });
    });
    QVERIFY(window.Open(ChannelOf(ChannelA), 5));
    QVERIFY(read);
    // The averaging must take 64 pauses of 250 ms.
    QCOMPARE(std::count(pauses.Pauses().begin(), pauses.Pauses().end(), 250), 64);
  }

  void comparisonAcrossTwoLines() {
    // Address 5 is moved to a second port with line = 2, and address 1 is at load 0.49, so 0.49 /
    // 0.5 gives 98.0.
    CloseChannel(ChannelA);
    sim_.emplace("[transducer]\naddress = 1\nload = 0.49\nmoving = off\n"
                 "[transducer]\nline = 2\naddress = 5\nload = 0.5\nmoving = off\n");
    QVERIFY(OpenChannel(ChannelA, sim_->comPort(1), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
    TFoundDevice tested, reference;
    tested.address = 1;
    tested.portNumber = sim_->comPort(1);
    reference.address = 5;
    reference.portNumber = sim_->comPort(2);
    for (TFoundDevice* d : {&tested, &reference}) {
      d->speed = 9600;
      d->canalMode = IO_CANAL_DIRECT;
    }
    TfmDART window;
    QString shown;
    morvell::testing::WhenModalShown([&](QWidget*) {
      window.findChild<QPushButton*>("RunButton")->click();
      auto* current = window.findChild<QLabel*>("ACurrent");
      morvell::testing::WhenTrue([current] { return !current->text().isEmpty(); }, [&window, &shown, current] {
        shown = current->text();
        window.reject();
      });
    });
    // The arguments are in the other order from the first test; the result still shows address 1
    // against address 5.
    QVERIFY(window.OpenWith(reference, tested));
    QCOMPARE(shown, QStringLiteral("98.0"));
    // The second line's port was the window's own: it is free again.
    const int32_t again = comOpenDevice(sim_->comPort(2), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(again != IO4710_NO_CHANNEL);
    comCloseDevice(again);
  }

  void phaseLogWritesItsFileAndTheLongestGap() {
    const QString previous = QDir::currentPath();
    // The log file is written into the current folder, so the temporary folder is made current and
    // the old one restored after.
    QDir::setCurrent(dir_.path());
    TfmPhaseTestArchive window;
    morvell::testing::WhenModalShown([&](QWidget*) {
      QCOMPARE(window.findChild<QSpinBox*>("PauseCalcEdit")->value(), 200);
      window.findChild<QSpinBox*>("PauseCalcEdit")->setValue(50);
      // A 1 s run at a 50 ms interval allows at most 20 readings, giving the 21-line upper bound
      // below.
      window.findChild<QSpinBox*>("TimeWork")->setValue(1);
      auto* start = window.findChild<QPushButton*>("StartButton");
      start->click();
      morvell::testing::WhenTrue([start] { return start->isEnabled(); }, [&window] { window.reject(); });
    });
    QVERIFY(window.Open(ChannelOf(ChannelA), 5));
    QDir::setCurrent(previous);
    QVERIFY(!window.findChild<QLabel*>("ImpulseTime")->text().isEmpty());
    const QStringList logs = QDir(dir_.path()).entryList({QStringLiteral("PhaseLog*.txt")});
    QCOMPARE(logs.size(), 1);
    QFile log(dir_.filePath(logs.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const int lines = log.readAll().count('\n');
    QVERIFY2(lines >= 2 && lines <= 21, qPrintable(QString::number(lines)));  // the header and at most 20 readings
  }

 private:
  // The temporary folder holds both the settings and the phase log for the whole test object.
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  // Declared after messages_, so the scripted service exists before this scope installs it and
  // stays for the object's lifetime.
  TMessageServiceScope scope_{messages_};
  // Optional so that a test can build a different line in place of the one made by init.
  std::optional<morvell::sim::testing::SimLine> sim_;
};

QTEST_MAIN(AccuracyWindows)
#include "tst_accuracywindows.moc"
