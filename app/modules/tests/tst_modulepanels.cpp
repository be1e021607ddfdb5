// The module panels offscreen against the simulated line, each driven once
// through its real widgets: reading cycles with their lamps and values, the
// RK3742 firmware generations, a counter that does not reset, configuration
// read-back differences, the analog output value and its refusal, the
// display's blink and preview, the position write, the sensor display and
// its range, the combo test closed while generating, and a wrong type.
#include "channels/channelslots.h"
#include "childcontrol.h"
#include "controlclicks.h"
#include "core/messages.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "modalhelper.h"
#include "modules/combo/combotexts.h"
#include "modules/combo/fmmcombotest.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "modules/plk36/fmmplk36.h"
#include "modules/plk36/plk36texts.h"
#include "modules/rk3741/fmmrk3741.h"
#include "modules/rk3742/fmmrk3742.h"
#include "modules/rk3742/fmmrk3742cfg.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "modules/rk3747/fmmrk3747.h"
#include "modules/rk3747/rk3747texts.h"
#include "modules/rk3751/fmmrk3751.h"
#include "modules/rk3751/rk3751texts.h"
#include "modules/rk3751/segmentpreview.h"
#include "modules/rk3794/fmmrk3794.h"
#include "modules/rk3794/rk3794texts.h"
#include "modules/rules/segmentfont.h"
#include "modules/rules/statuslamps.h"
#include "moduleseed.h"
#include "sim_line.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace morvell;
using namespace morvell::moduletest;
using morvell::sim::testing::SimLine;

namespace {

// The COM port the simulated line listens on; init opens it at 9600 baud.
constexpr int kPort = 17;

using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Enabled;
using morvell::testing::Text;

using morvell::testing::WhenTrue;

// The look index of the named lamp label, compared against the statuslamps looks.
int Look(QWidget* w, const char* name) { return LookOf(Child<QLabel>(w, name)); }

// Saves a picture of the widget under the artefacts directory, creating the directory first.
void Grab(QWidget* w, const char* file) {
  QDir().mkpath(QStringLiteral(MORVELL_TEST_ARTEFACTS));
  w->grab().save(QStringLiteral(MORVELL_TEST_ARTEFACTS "/") + QLatin1String(file));
}

}  // namespace

// Each private slot is one test; init and cleanup run around each, so every test starts with a
// fresh message service, simulated line and open channel.
class ModulePanelsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  std::optional<TMessageServiceScope> scope_;
  std::optional<SimLine> sim_;
  int32_t channel_ = IO4710_NO_CHANNEL;

  SimLine& Sim() { return *sim_; }

 private slots:
  void init() {
    // User-scope settings point at the temporary directory before SleepRead is written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    settings::SleepRead.Write(40);
    service_.Clear();
    scope_.emplace(service_);
    // The simulated line must exist before comOpenDevice opens its port; a failed open stops the
    // test at the check below.
    sim_.emplace(ModuleSeed(), morvell::sim::testing::SimLineOptions{.comPort = kPort});
    channel_ = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel_ != IO4710_NO_CHANNEL);
  }
  void cleanup() {
    // The combo tests hand the channel to ChannelA, so it is closed through that slot; otherwise
    // the raw handle is closed. Either way the channel closes before the line is torn down.
    if (ChannelOf(ChannelA) != IO4710_NO_CHANNEL) CloseChannel(ChannelA);
    else comCloseDevice(channel_);
    sim_.reset();
    scope_.reset();
  }

  // The old RK3742 (software 14, inputs 0x05) is read once. The fault makes it ignore one write
  // with command 97, and the test expects the counters-not-zero message.
  void rk3742ReadsAndReportsACounterThatStays() {
    TfmRK3742 window;
    bool readRight = false, stopped = false;
    Sim().injectFault(kRk3742Old, "ignore-writes once cmd=97");
    // The callback runs once the dialog is shown modally; ShowModule returns only after the dialog
    // closes, so the flags are checked afterwards.
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(Text(w, "LabelType"), QStringLiteral("3742"));
      QCOMPARE(Text(w, "LabelVersion"), QStringLiteral("1.14"));
      Click(w, "ButtonRead");
      WhenTrue([w] { return !Text(w, "Counter6").isEmpty(); }, [&, w] {
        // Inputs 0x05 light Input1 and leave Input2 off.
        readRight = Text(w, "Counter6") == QLatin1String("5") && Text(w, "Counter5") == QLatin1String("0") &&
                    Look(w, "Input1") == modules::kLookOn && Look(w, "Input2") == modules::kLookOff &&
                    Look(w, "StatusLamp0") == modules::kLookNotice && Text(w, "LabelMethod") == Utf8(moduletexts::k3742Direct) &&
                    !Enabled(w, "ButtonNoise");  // software 14: no noise times
        Grab(w, "rk3742-panel.png");
        Click(w, "ButtonCounterReset");
        WhenTrue([w] { return Enabled(w, "ButtonCounterReset"); }, [&, w] {
          static_cast<QDialog*>(w)->reject();  // closing while reading stops the cycle first
          stopped = !window.Reading();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3742Old));
    QVERIFY(readRight);
    QVERIFY(stopped);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(moduletexts::k3742CountersNotZero)});
    // The check runs after ShowModule returns, when the dialog has closed.
    QVERIFY(Text(&window, "Counter6").isEmpty());  // cleared by the stop
    // Command 102 must never have been sent during this session.
    for (const auto& r : Sim().requests()) QVERIFY(r.command != 102);
  }

  // The new RK3742 (software 242, stable 0x81) enables the noise button only after a read. Its
  // stability view then replaces the identity group, and Stable1 is on while Stable2 is off.
  void rk3742NewFirmwareShowsStability() {
    TfmRK3742 window;
    bool viewRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonRead");
      WhenTrue([w] { return Enabled(w, "ButtonNoise"); }, [&, w] {
        Click(w, "ButtonNoise");
        WhenTrue([w] { return !Text(w, "Noise1").isEmpty(); }, [&, w] {
          viewRight = Child<QWidget>(w, "GroupStability")->isVisible() && Child<QWidget>(w, "GroupIdentity")->isHidden() &&
                      Text(w, "Noise1") == QLatin1String("200") && Look(w, "Stable1") == modules::kLookOn &&
                      Look(w, "Stable2") == modules::kLookOff;
          Click(w, "ButtonCloseNoise");
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3742New));
    QVERIFY(viewRight);
    QVERIFY(window.NewFirmware());
  }

  // Software 241 is below the new-firmware gate, so the fix button sends no command 22 and only
  // the firmware-required message appears.
  void rk3742OldFirmwareRefusesTheNewCommands() {
    TfmRK3742 window;
    bool refused = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      // Requests from opening the window are cleared, so only the fix click's traffic is checked.
      Sim().clearRequests();
      Click(w, "ButtonFix");
      WhenTrue([w] { return Enabled(w, "ButtonFix"); }, [&, w] {
        refused = true;
        for (const auto& r : Sim().requests()) refused = refused && r.command != 22;
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3742Mid));
    QVERIFY(refused);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(moduletexts::k3742FirmwareRequired)});
  }

  // Every time field is written as 9.7. The fault alters the noise field's read-back, so the
  // window must show the module's values afterwards and report the difference once.
  void rk3742ConfigurationTakesTheModulesValues() {
    TfmRK3742Cfg window;
    Sim().injectFault(kRk3742Mid, "alter-write field=noise at=2 bytes=63");
    morvell::testing::WhenModalShown([&](QWidget* w) {
      for (int i = 1; i <= 8; ++i) w->findChild<QLineEdit*>(QStringLiteral("EditTime%1").arg(i))->setText("9.7");
      Click(w, "ButtonSet");
      WhenTrue([w] { return Enabled(w, "ButtonSet"); }, [w] { static_cast<QDialog*>(w)->accept(); });
    });
    QVERIFY(window.ShowConfig(channel_, kRk3742Mid));
    QCOMPARE(Child<QLineEdit>(&window, "EditTime3")->text(), QStringLiteral("99"));
    // The other fields show what the module holds: 9.7 is stored as 9.
    QCOMPARE(Child<QLineEdit>(&window, "EditTime2")->text(), QStringLiteral("9"));  // truncated
    QCOMPARE(service_.MessageTexts(), QStringList{TextWriteCheckFailed(Utf8(moduletexts::k3742CfgCheckText))});
  }

  // Outputs 1 and 3 are set, and the lamps must follow the read-back; no message is expected.
  void rk3741SetsOutputsAndReadsThemBack() {
    TfmRK3741 window;
    bool lampsRight = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QCheckBox>(w, "CheckOutput1")->setChecked(true);
      Child<QCheckBox>(w, "CheckOutput3")->setChecked(true);
      Click(w, "ButtonSet");
      WhenTrue([w] { return Enabled(w, "ButtonSet"); }, [&, w] {
        lampsRight = Look(w, "Output1") == modules::kLookOn && Look(w, "Output2") == modules::kLookOff &&
                     Look(w, "Output3") == modules::kLookOn;
        Click(w, "ButtonExit");
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3741));
    QVERIFY(lampsRight);
    QCOMPARE(service_.MessageTexts(), QStringList{});
  }

  // In the RK3747 panel, 5000 is written as code 32767 and read back as 4999.924, as the rule
  // tests work out. A second Read click stops the cycle. 15000 is then refused before any request,
  // with one bad-input message, and the configuration fault yields one write-check failure.
  void rk3747ValueCodeRefusalAndConfiguration() {
    TfmRK3747 window;
    bool shownRight = false;
    int refusedTraffic = -1;
    Sim().injectFault(kRk3747, "alter-write field=config at=0 bytes=07");
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(Text(w, "LabelUnit"), QStringLiteral("Вольт"));
      Child<QLineEdit>(w, "EditValue")->setText("5000");
      Click(w, "ButtonSet");
      WhenTrue([w] { return Enabled(w, "ButtonSet"); }, [&, w] {
        Click(w, "ButtonRead");
        WhenTrue([w] { return !Text(w, "LabelValue").isEmpty(); }, [&, w] {
          shownRight = Text(w, "LabelValue") == QLatin1String("4999.924") && Text(w, "LabelLevel") == QLatin1String("32767") &&
                       Text(w, "LabelMode") == QLatin1String("0-10V");
          Click(w, "ButtonRead");
          // Waits until the reading cycle has ended before changing the value.
          WhenTrue([&] { return !window.Reading(); }, [&, w] {
            Sim().clearRequests();
            Child<QLineEdit>(w, "EditValue")->setText("15000");
            Click(w, "ButtonSet");
            // Counted right after the click: the refusal must happen without touching the line.
            refusedTraffic = static_cast<int>(Sim().requests().size());
            Click(w, "ButtonConfig");
            WhenTrue([w] { return Enabled(w, "ButtonConfig"); }, [w] { static_cast<QDialog*>(w)->reject(); });
          });
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3747));
    QVERIFY(shownRight);
    QCOMPARE(refusedTraffic, 0);
    QCOMPARE(service_.Count(TShownKind::BadInput), 1);
    QCOMPARE(service_.MessageTexts(), QStringList{TextWriteCheckFailed(Utf8(moduletexts::k3747CheckText))});
  }

  // In the RK3751 panel, Blink turns its caption to the normal text. Show then lays out the upper
  // line in the preview and sends both lines, which the simulated module records as shown.
  void rk3751BlinksAndShowsLines() {
    TfmRK3751 window;
    bool previewRight = false;
    QString blinkCaption;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(Child<QPushButton>(w, "ButtonBlink")->text(), Utf8(moduletexts::k3751Blink));
      Click(w, "ButtonBlink");
      WhenTrue([w] { return Enabled(w, "ButtonBlink"); }, [&, w] {
        blinkCaption = Child<QPushButton>(w, "ButtonBlink")->text();
        Child<QLineEdit>(w, "EditUpper")->setText("09.05");
        Child<QLineEdit>(w, "EditLower")->setText(" 07");
        Click(w, "ButtonShow");
        WhenTrue([w] { return Enabled(w, "ButtonShow"); }, [&, w] {
          const auto& upper = window.Preview()->Line(0);
          previewRight = upper[1].mask == modules::SegmentMask('9') && upper[1].point && upper[3].mask == modules::SegmentMask('5');
          Grab(w, "rk3751-panel.png");
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3751));
    QCOMPARE(blinkCaption, Utf8(moduletexts::k3751Normal));
    QVERIFY(previewRight);
    std::string shown;
    Sim().withModule(kRk3751, [&](auto& m) { shown = m.show().front(); });
    // The simulated module's first shown entry must contain both lines, bracketed as sent.
    QVERIFY2(shown.find("[09.05] [ 07]") != std::string::npos, shown.c_str());
  }

  // PLK36 opens with 17 positions from the seed. The fault alters the positions read-back after
  // the write, and the test expects the same difference message twice.
  void plk36WriteDifferencesReportedTwice() {
    TfmPLK36 window;
    Sim().injectFault(kRk3760, "alter-write field=positions at=0 bytes=05,00");
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(Child<QLineEdit>(w, "EditCount")->text(), QStringLiteral("17"));
      Child<QLineEdit>(w, "EditCount")->setText("20");
      Child<QCheckBox>(w, "CheckRotation")->setChecked(true);
      Click(w, "ButtonOk");
      WhenTrue([w] { return Enabled(w, "ButtonOk"); }, [w] { Click(w, "ButtonExit"); });
    });
    QVERIFY(window.ShowModule(channel_, kRk3760));
    const QString differs = TextWriteCheckFailed(Utf8(moduletexts::kPlkCheckText));
    QCOMPARE(service_.MessageTexts(), (QStringList{differs, differs}));
  }

  // Mode 2 on the 0x3795 module is the current sensor, with value 980 in the seed. The 0-1 A range
  // shows 1.000, and a click on the data label switches to 0-5 A, which shows 5.000 (980 / 196).
  void rk3794CurrentRangeFollowsTheLabel() {
    TfmRK3794 window;
    QString first, second, message;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Подстройка датчика тока 716"));
      Click(w, "ButtonRead");
      WhenTrue([w] { return !Text(w, "LabelValue").isEmpty(); }, [&, w] {
        first = Text(w, "LabelValue");
        QTest::mouseClick(Child<QLabel>(w, "LabelData"), Qt::LeftButton);
        WhenTrue([w] { return Text(w, "LabelValue") != QLatin1String("1.000"); }, [&, w] {
          second = Text(w, "LabelValue");
          Click(w, "ButtonRange");
          WhenTrue([w] { return !Text(w, "LabelMessage").isEmpty(); }, [&, w] {
            message = Text(w, "LabelMessage");
            // Restoring the range leaves the window in its starting state for the close.
            QTest::mouseClick(Child<QLabel>(w, "LabelData"), Qt::LeftButton);  // back to 0-1 A
            static_cast<QDialog*>(w)->reject();
          });
        });
      });
    });
    QVERIFY(window.ShowModule(channel_, kRk3795, 2));
    QCOMPARE(first, QStringLiteral("1.000"));
    QCOMPARE(second, QStringLiteral("5.000"));
    QCOMPARE(message, Utf8(moduletexts::k3794RangeDone));
  }

  // The channel is adopted into ChannelA so that cleanup closes it there. Random frames with no
  // delay are sent until at least two have gone out, then Cancel must stop the generator before
  // ShowTest returns.
  void comboTestClosedWhileGeneratingStopsIt() {
    QVERIFY(AdoptChannel(ChannelA, channel_));
    TfmmComboTest window;
    bool generating = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QLineEdit>(w, "EditDelay")->setText("0");
      Child<QCheckBox>(w, "CheckRandom")->setChecked(true);
      Click(w, "ButtonStart");
      WhenTrue([&] { return window.FramesSent() >= 2; }, [&, w] {
        generating = window.Generating();
        Click(w, "ButtonCancel");
      });
    });
    QVERIFY(window.ShowTest(channel_));
    QVERIFY(generating);
    QVERIFY(!window.Generating());  // stopped and joined by the close
    QVERIFY(Sim().requests().size() >= 2);  // whole frames: the line takes only a right CRC
  }

  // Closing ChannelA while frames are being sent must end the generation without a click and put
  // the start caption back.
  void comboTestStopsWhenTheWorkingChannelChanges() {
    QVERIFY(AdoptChannel(ChannelA, channel_));
    TfmmComboTest window;
    bool stoppedByItself = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QLineEdit>(w, "EditDelay")->setText("0");
      Click(w, "ButtonStart");
      WhenTrue([&] { return window.FramesSent() >= 1; }, [&, w] {
        CloseChannel(ChannelA);  // the handle is never reused: nothing more is written anywhere
        WhenTrue([&] { return !window.Generating(); }, [&, w] {
          stoppedByItself = !window.Generating();
          QCOMPARE(Child<QPushButton>(w, "ButtonStart")->text(), Utf8(moduletexts::kComboStart));
          Click(w, "ButtonCancel");
        });
      });
    });
    QVERIFY(window.ShowTest(channel_));
    QVERIFY(stoppedByItself);
  }

  // Opening the RK3741 window on the RK3747 address must fail before the window shows, leaving
  // only the wrong-model message.
  void aModuleOfAnotherTypeOpensNothing() {
    TfmRK3741 window;
    QVERIFY(!window.ShowModule(channel_, kRk3747));
    QCOMPARE(service_.MessageTexts(), QStringList{TextWrongModel(kRk3747, IO_RK3747, IO_RK3741)});
    QVERIFY(!window.isVisible());
  }
};

// Runs every private slot with init and cleanup around it; the moc include is needed because the
// Q_OBJECT class lives in this file.
QTEST_MAIN(ModulePanelsTest)
#include "tst_modulepanels.moc"
