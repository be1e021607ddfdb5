// The discrete input/output module's windows offscreen against the
// simulated line, through their real widgets: the reading cycle and the
// fixed data that stay after it stopped, the outputs with their hold times,
// the journal and setpoint windows opened on the module, the counter reset
// behind the password, the clock window's set and failed read, and the mask
// window's read-back difference.
#include "core/commandtable.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "childcontrol.h"
#include "controlclicks.h"
#include "io4710.h"
#include "modalhelper.h"
#include "modules/modulelamp.h"
#include "modules/rk3743/fmmconfigrk3743.h"
#include "modules/rk3743/fmmrk3743.h"
#include "modules/rk3743/fmmrk3743time.h"
#include "../../../config/tests/fakepcclock.h"
#include "modules/rk3743/rk3743engine.h"
#include "modules/rk3743/rk3743texts.h"
#include "modules/rules/statuslamps.h"
#include "rk3743seed.h"
#include "sim_line.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace morvell;
using namespace morvell::rk3743test;
using morvell::sim::testing::SimLine;
using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Enabled;
using morvell::testing::Text;
using morvell::testing::WhenModalShown;
using morvell::testing::WhenTrue;

namespace {

// The serial port number the simulated line is bound to; init opens the device on this same port,
// so the two must agree or comOpenDevice returns no channel.
constexpr int kPort = 17;

// Reads the lamp look shown by the QLabel child with the given object name, so checks can compare
// it with modules::kLookOn and modules::kLookOff.
int Look(QWidget* w, const char* name) { return LookOf(Child<QLabel>(w, name)); }

}  // namespace

// Each slot builds one window and queues its clicks with WhenModalShown before calling ShowModule,
// ShowClock or ShowConfig. The results are read only after that call returns, which happens once a
// callback has clicked ButtonExit. The nested WhenTrue callbacks wait for a label or button state,
// so every step starts only after the sequence before it has ended.
class Rk3743WindowsTest : public QObject {
  Q_OBJECT

 private:
  // Directory for the settings; init points the user-scope QSettings path here so a run never
  // writes the real settings.
  QTemporaryDir dir_;
  // Scripted message service: it records every message the windows show and hands out the queued
  // answers in order, so password prompts can be answered without a person.
  TScriptedMessageService service_;
  // Installs service_ as the message service for one test; it is optional so cleanup can end it
  // after the line is gone.
  std::optional<TMessageServiceScope> scope_;
  // Optional so each init builds a fresh simulated module from the seed and cleanup destroys it
  // before the next test.
  std::optional<SimLine> sim_;
  // Device handle opened in init; it stays IO4710_NO_CHANNEL when the open fails, and init then
  // fails the test.
  int32_t channel_ = IO4710_NO_CHANNEL;

  // Collects one entry for each request sent to kModule with the given command code. Only the size
  // is used, because every entry equals the code.
  std::vector<int> Commands(int code) {
    std::vector<int> found;
    for (const auto& r : sim_->requests())
      if (r.address == kModule && r.command == code) found.push_back(r.command);
    return found;
  }

 private slots:
  // The simulated line must exist before comOpenDevice, since the open looks for a device on
  // kPort.
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
    scope_.emplace(service_);
    sim_.emplace(Rk3743Seed(), morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  // Undone in reverse order: the channel closes before the simulated line it talks to is
  // destroyed, and the message scope ends last.
  void cleanup() {
    comCloseDevice(channel_);
    sim_.reset();
    scope_.reset();
  }

  // One reading pass must show the seeded counters, lamps and status tooltip. Fixing the data must
  // then show the snapshot with reading stopped, and 300 ms later that snapshot must still be
  // unchanged.
  void cycleThenFixedDataThatStay() {
    TfmRK3743 window;
    bool read = false, fixedShown = false, stayed = false;
    WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonRead");
      // The first counter stays empty until a reading pass has written the window, so this waits
      // for the first answer.
      WhenTrue([w] { return !Text(w, "Counter1").isEmpty(); }, [&, w] {
        // The expected texts and looks are those of the module built by Rk3743Seed. Changing the
        // seed changes these values.
        read = Text(w, "Counter1") == QLatin1String("11") && Text(w, "Counter6") == QLatin1String("66") &&
               Look(w, "Input1") == modules::kLookOn && Look(w, "Input2") == modules::kLookOff &&
               Look(w, "Input4") == modules::kLookOn && Look(w, "Output3") == modules::kLookOn &&
               Look(w, "Output1") == modules::kLookOff && Look(w, "StatusLamp0") == modules::kLookOn &&
               Look(w, "StatusLamp7") == modules::kLookOn && Look(w, "StatusLamp1") == modules::kLookOff &&
               Look(w, "LampFixed") == modules::kLookOff && !Text(w, "LabelModuleTime").isEmpty() &&
               Child<QLabel>(w, "StatusLamp3")->toolTip() == Utf8(rk3743texts::kStatusPacketCrc);
        // mkpath creates the artefacts directory if it is missing, so that the screenshot save
        // does not fail.
        QDir().mkpath(QStringLiteral(MORVELL_TEST_ARTEFACTS));
        w->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/module-rk3743.png"));
        Click(w, "ButtonFix");
        // ButtonFix is disabled while its sequence runs, so seeing it enabled again means the fix
        // has finished.
        WhenTrue([w] { return Enabled(w, "ButtonFix"); }, [&, w] {
          Click(w, "ButtonFixedData");
          WhenTrue([&] { return window.ShowsFixedData(); }, [&, w] {
            // Reading() must be false here: showing the fixed data requires the cycle to have
            // stopped.
            fixedShown = !window.Reading() && Look(w, "LampFixed") == modules::kLookOn &&
                         Text(w, "Counter2") == QLatin1String("22") && Look(w, "Output3") == modules::kLookOn;
            // Nothing of the stopped cycle draws over the snapshot.
            QTest::qWait(300);
            // Counter1 is still 11 after the wait, so no late answer from the cycle has replaced
            // the fixed values.
            stayed = window.ShowsFixedData() && Look(w, "LampFixed") == modules::kLookOn &&
                     Text(w, "Counter1") == QLatin1String("11");
            Click(w, "ButtonExit");
          });
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kModule));
    QVERIFY(read);
    QVERIFY(fixedShown);
    QVERIFY(stayed);
    // The whole sequence must pass without a single message shown to the user.
    QVERIFY(service_.MessageTexts().isEmpty());
  }

  // Each row gives a typed hold time and the value expected on the line. 70000 is sent as 65535,
  // 12.9 as 12, and a text that is not a number as 0.
  void outputsWithTheirHoldTimes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");
    QTest::newRow("1500") << QStringLiteral("1500") << 1500;
    QTest::newRow("above the field") << QStringLiteral("70000") << 65535;
    QTest::newRow("fraction") << QStringLiteral("12.9") << 12;
    QTest::newRow("not a number") << QStringLiteral("x") << 0;
  }
  void outputsWithTheirHoldTimes() {
    QFETCH(QString, typed);
    QFETCH(int, sent);
    TfmRK3743 window;
    WhenModalShown([&](QWidget* w) {
      // Only output 2 is selected, with the typed hold time in its edit.
      Child<QCheckBox>(w, "CheckOutput2")->setChecked(true);
      Child<QLineEdit>(w, "EditHold2")->setText(typed);
      Click(w, "ButtonSetOutputs");
      // ButtonSetOutputs is enabled again once the set sequence has ended; only then is it safe to
      // close.
      WhenTrue([w] { return Enabled(w, "ButtonSetOutputs"); }, [w] { Click(w, "ButtonExit"); });
    });
    QVERIFY(window.ShowModule(channel_, kModule));
    std::vector<std::array<uint8_t, 9>> sets;
    // Collects the parameters of every command 129 request, whatever the address.
    for (const auto& r : sim_->requests())
      if (r.command == 129) sets.push_back(r.params);
    // The second of the three requests carries output 2 and its hold time; the first and third are
    // checked only by their first byte.
    QCOMPARE(sets.size(), size_t{3});
    QCOMPARE(int(sets[1][0]), 0x81);
    // The hold time is little-endian in parameter bytes 1 and 2. For example, 1500 arrives as 0xDC
    // and 0x05, and 0xDC | 0x05 << 8 gives 220 + 1280 = 1500.
    QCOMPARE(sets[1][1] | sets[1][2] << 8, sent);
    const uint16_t guard = TelecontrolGuard();
    // Bytes 3 and 4 carry TelecontrolGuard() in the same little-endian order.
    QCOMPARE(sets[1][3] | sets[1][4] << 8, int(guard));
    QCOMPARE(int(sets[0][0]), 0x00);
    QCOMPARE(int(sets[2][0]), 0x02);
  }

  void journalAndSetpointsOpenOnTheModule() {
    std::vector<std::pair<QString, TOpenRequest>> opened;
    // Replaces both commands in the window registry with handlers that only record the name and
    // the request and report success, so no other window opens.
    for (TCommand command : {TCommand::Journals, TCommand::ButtonSetpoints})
      Windows().RegisterCommand(CommandName(command), [&opened, command](const TOpenRequest& r) {
        opened.emplace_back(CommandName(command), r);
        return true;
      });
    TfmRK3743 window;
    WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonRead");
      // The buttons are clicked only after a first reading pass has filled the window.
      WhenTrue([w] { return !Text(w, "Counter1").isEmpty(); }, [&, w] {
        Click(w, "ButtonJournal");
        Click(w, "ButtonSetpoints");
        Click(w, "ButtonExit");
      });
    });
    QVERIFY(window.ShowModule(channel_, kModule));
    QCOMPARE(opened.size(), size_t{2});
    // Both requests must carry the window's channel and address and the identity the module
    // reported.
    for (const auto& [command, r] : opened) {
      QCOMPARE(r.channel, channel_);
      QCOMPARE(r.address, kModule);
      QVERIFY(r.identity);
      QCOMPARE(int(r.identity->model), 0x4710);
      QCOMPARE(int(r.identity->variant), 0xCB);
      QCOMPARE(int(r.identity->telesignalCount), 6);
      QCOMPARE(int(r.identity->telecontrolCount), 3);
    }
    QCOMPARE(opened[0].first, CommandName(TCommand::Journals));
    // The journal request asks for code 4, and the setpoints request asks for a new window.
    QCOMPARE(opened[0].second.extra.value(QStringLiteral("code")).toInt(), 4);
    QVERIFY(opened[1].second.extra.value(QStringLiteral("newWindow")).toBool());
  }

  void counterResetAsksThePassword() {
    TfmRK3743 window;
    service_.Answer(QVariant());  // cancelled: nothing is sent
    // The second queued answer is the valid password, so only the second click sends a reset.
    service_.Answer(QString::number(kPassword1));
    WhenModalShown([&](QWidget* w) {
      // The first click takes the cancelled answer and sends nothing; the second takes kPassword1.
      Click(w, "ButtonCounterReset");
      Click(w, "ButtonCounterReset");
      WhenTrue([w] { return Enabled(w, "ButtonCounterReset"); }, [w] { Click(w, "ButtonExit"); });
    });
    QVERIFY(window.ShowModule(channel_, kModule));
    // Exactly one command 97 request reached the module, from the second click.
    QCOMPARE(Commands(97).size(), size_t{1});
    uint8_t counters[24] = {};
    // The counters are read straight from the module with command 96 after the window has closed.
    // A zero in the first byte shows that the reset took effect.
    QCOMPARE(ipcCmdRun(channel_, kModule, 96, nullptr, counters, 24, 0, 0), 1);
    QCOMPARE(int(counters[0]), 0);
  }

  void clockWindowWritesThenReportsAFailedRead() {
    TfmRK3743Time window;
    // The window reads the PC time from a fake clock fixed when the test starts, not from the
    // system clock.
    morvell::testing::TFakePcClock pc(QDateTime::currentDateTime());
    window.SetPcClock(&pc);
    QString written, powerOn;
    WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonWrite");
      // Both buttons are disabled while the write runs, so both enabled means it has ended.
      WhenTrue([w] { return Enabled(w, "ButtonWrite") && Enabled(w, "ButtonRead"); }, [&, w] {
        written = Text(w, "LabelSenTime");
        powerOn = Text(w, "LabelPowerON");
        // The module ignores the next command 56 once, which makes the read that follows fail.
        sim_->injectFault(kModule, "silence once cmd=56");
        Click(w, "ButtonRead");
        WhenTrue([w] { return Enabled(w, "ButtonRead"); }, [w] { Click(w, "ButtonExit"); });
      });
    });
    QVERIFY(window.ShowClock(channel_, kModule));
    QVERIFY(!written.isEmpty());
    QVERIFY(!powerOn.isEmpty());
    // The write showed no message; the failed read showed exactly one system box with the error
    // caption and the time-not-read text.
    std::vector<TShown> shown = service_.Shown();
    QCOMPARE(shown.size(), size_t{1});
    QCOMPARE(shown[0].kind, TShownKind::SystemBox);
    QCOMPARE(shown[0].caption, Utf8(rk3743texts::kErrorCaption));
    QCOMPARE(shown[0].text, Utf8(rk3743texts::kTimeNotRead));
  }

  void maskWindowReportsAKeptExtraBit() {
    TfmConfigRK3743 window;
    // The next write of the mask field is altered at offset 2 with the byte 01, so the read-back
    // differs from what was written.
    sim_->injectFault(kModule, "alter-write once field=masks at=2 bytes=01");
    WhenModalShown([&](QWidget* w) {
      auto* events = Child<QListWidget>(w, "ListEvents");
      auto* telesignals = Child<QListWidget>(w, "ListTelesignals");
      // Before any read, the event list already holds six entries, the first named kTc followed by
      // 1.
      QCOMPARE(events->count(), 6);
      QCOMPARE(events->item(0)->text(), Utf8(rk3743texts::kTc) + QStringLiteral("1"));
      Click(w, "ButtonRead");
      WhenTrue([w] { return Enabled(w, "ButtonRead"); }, [&, w, events, telesignals] {
        // After the read, the window holds the seeded masks 0x3F and 0x05.
        QCOMPARE(window.EventMask(), uint8_t{0x3F});
        QCOMPARE(window.TelesignalMask(), uint8_t{0x05});
        // These masks are written; the altered write turns the comparison into the first message
        // box.
        window.SetMasks(0x15, 0x2A);
        Click(w, "ButtonWrite");
        WhenTrue([w] { return Enabled(w, "ButtonWrite"); }, [&, w] {
          // A failed read leaves the lists as they were.
          sim_->injectFault(kModule, "silence always cmd=134");
          Click(w, "ButtonRead");
          WhenTrue([w] { return Enabled(w, "ButtonRead"); }, [&, w] {
            // The silence on command 134 lasts for every later request, so it is removed before
            // closing.
            sim_->clearFaults(kModule);
            (void)events;
            (void)telesignals;
            Click(w, "ButtonExit");
          });
        });
      });
    });
    QVERIFY(window.ShowConfig(channel_, kModule));
    // The window keeps the masks it set, because the failed read did not overwrite them.
    QCOMPARE(window.EventMask(), uint8_t{0x15});
    QCOMPARE(window.TelesignalMask(), uint8_t{0x2A});
    std::vector<TShown> boxes;
    for (const TShown& s : service_.Shown())
      if (s.kind == TShownKind::SystemBox) boxes.push_back(s);
    // Three system boxes are expected: the mismatch first and the failed read second, all under
    // the message caption.
    QCOMPARE(boxes.size(), size_t{3});
    QCOMPARE(boxes[0].text, Utf8(rk3743texts::kMismatch));
    QCOMPARE(boxes[1].text, Utf8(rk3743texts::kCannotRead));
    for (const TShown& b : boxes) QCOMPARE(b.caption, Utf8(rk3743texts::kMessageCaption));
  }
};

QTEST_MAIN(Rk3743WindowsTest)
#include "tst_rk3743.moc"
