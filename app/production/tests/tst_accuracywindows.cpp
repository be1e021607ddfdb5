// The comparison and averaged-values windows offscreen against two
// simulated transducers on channel A's line.
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include "core/channelslots.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "io4710.h"
#include "modalhelper.h"
#include "production/fmmaverval.h"
#include "production/fmmdart.h"
#include "sim_line.h"

using namespace morvell;

class AccuracyWindows : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // QSettings is redirected to the temporary directory. The two seeded transducers differ only
    // in load: 0.51 at address 1 and 0.5 at address 5.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
    sim_.emplace("[transducer]\naddress = 1\nload = 0.51\nmoving = off\n"
                 "[transducer]\naddress = 5\nload = 0.5\nmoving = off\n");
    QVERIFY(OpenChannel(ChannelA, sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF));
  }
  void cleanup() {
    CloseChannel(ChannelA);
    sim_.reset();
  }

  void comparisonShowsPercentagesAndLeavesChannelAOpen() {
    TFoundDevice tested, reference;
    tested.address = 1;
    reference.address = 5;
    // Both devices share the simulated port, speed 9600 and direct canal mode; only the address
    // differs.
    for (TFoundDevice* d : {&tested, &reference}) {
      d->portNumber = sim_->comPort();
      d->speed = 9600;
      d->canalMode = IO_CANAL_DIRECT;
    }
    TfmDART window;
    bool shown = false;
    morvell::testing::WhenModalShown([&](QWidget*) {
      // The reference address appears in hex at the start of D1Label.
      QCOMPARE(window.findChild<QLabel*>("D1Label")->text().left(4), QStringLiteral("0x5 "));
      window.findChild<QPushButton*>("RunButton")->click();
      auto* current = window.findChild<QLabel*>("ACurrent");
      morvell::testing::WhenTrue([current] { return !current->text().isEmpty(); }, [&window, &shown, current] {
        // The expected 102.0 matches the tested load 0.51 taken as a percentage of the reference
        // load 0.5.
        QCOMPARE(current->text(), QStringLiteral("102.0"));
        QCOMPARE(window.findChild<QLabel*>("AVoltage")->text(), QStringLiteral("100.0"));
        shown = true;
        window.reject();
      });
    });
    QVERIFY(window.OpenWith(tested, reference));
    QVERIFY(shown);
    TSensorType identity{};
    // After the window closes, channel A still reaches address 1 and ipcGetType returns 1.
    QCOMPARE(ipcGetType(ChannelOf(ChannelA), 1, &identity), 1);  // channel A still reads
  }

  void averagedValuesAfterThirtyTwoReadings() {
    TRecordedPauses pauses;
    TfmmAvVal window;
    bool read = false;
    morvell::testing::WhenModalShown([&](QWidget*) {
      auto* save = window.findChild<QPushButton*>("ButtonSave");
      // Save stays disabled until a reading has been taken, and its turning on is what starts the
      // checks.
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
    // The averaged run is expected to record exactly 64 pauses of 250 ms.
    QCOMPARE(std::count(pauses.Pauses().begin(), pauses.Pauses().end(), 250), 64);
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
  std::optional<morvell::sim::testing::SimLine> sim_;
};

QTEST_MAIN(AccuracyWindows)
#include "tst_accuracywindows.moc"
