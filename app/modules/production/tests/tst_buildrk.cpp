// The module production window offscreen against the simulated line,
// driven through its real widgets: "Найти" on a line at 19200 switches
// channel A and finds the module, the production sequence lights its three
// lamps; the RK3746 arms and writes nothing; a silent broadcast leaves the
// window unarmed.
#include "buildrktexts.h"
#include "channels/channelslots.h"
#include "childcontrol.h"
#include "controlclicks.h"
#include "core/fixedpause.h"
#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "librarypauses.h"
#include "modalhelper.h"
#include "modules/modulelamp.h"
#include "modules/production/fmmbuildrk.h"
#include "sim_line.h"

#include <QComboBox>
#include <QSpinBox>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <optional>
#include <sstream>

using namespace morvell;
using morvell::sim::testing::SimLine;
using morvell::testing::Child;
using morvell::testing::Click;
using morvell::testing::Text;
using morvell::testing::WhenTrue;
namespace texts = morvell::buildrk::texts;

namespace {

// The COM port on which the simulated line listens and channel A is opened.
constexpr int kPort = 18;

// The look of a lamp label found by its object name.
int Look(QWidget* w, const char* name) { return LookOf(Child<QLabel>(w, name)); }
QString ButtonText(QWidget* w, const char* name) { return Child<QPushButton>(w, name)->text(); }

// The seed text for the full production test, read from the simulator's seed directory.
std::string ProductionSeed() {
  std::ifstream in(MORVELL_SIM_SEEDS "/production.seed");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Each test starts its own line, opens the window modally and drives it from callbacks that run
// once the dialog is shown; the window's Open returns only after a callback rejects it.
class BuildRkWindowTest : public QObject {
  Q_OBJECT

 private:
  // Settings are redirected here in init, so settings written by the window, such as the channel A
  // speed, stay inside the test.
  QTemporaryDir dir_;
  TScriptedMessageService service_;
  // Held as optionals so init and cleanup can build and tear them down for each test, in reverse
  // order.
  std::optional<TMessageServiceScope> scope_;
  std::optional<TRecordedPauses> pauses_;
  std::optional<morvell::testing::TLibraryPauses> libraryPauses_;
  std::optional<SimLine> sim_;

  // Channel A starts at 9600 whatever speed the seeded line runs at.
  void StartLine(const std::string& seed) {
    sim_.emplace(seed, morvell::sim::testing::SimLineOptions{.comPort = kPort});
    QVERIFY(AdoptChannel(ChannelA, comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)));
  }
  // The command code of every request the simulator logged, in order.
  std::vector<int> Commands() {
    std::vector<int> codes;
    for (const auto& r : sim_->requests()) codes.push_back(r.command);
    return codes;
  }

 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    service_.Clear();
    scope_.emplace(service_);
    pauses_.emplace();
    libraryPauses_.emplace();
  }
  // The channel is closed before the simulated line it talks to goes away.
  void cleanup() {
    CloseChannel(ChannelA);
    sim_.reset();
    libraryPauses_.reset();
    pauses_.reset();
    scope_.reset();
  }

  // Item 1 is the RK3742, the only choice here that shows the clock group; Find must switch
  // channel A and the saved speed to 19200 and arm the window with the old address and type, then
  // Build lights all three lamps, returns the button to its Build text and shows no message.
  void findSwitchesTheSpeedAndProductionLightsTheLamps() {
    StartLine(ProductionSeed());
    TfmBuildRK window;
    bool armed = false, produced = false;
    morvell::testing::WhenModalShown([&](QWidget* w) {
      QVERIFY(!Child<QWidget>(w, "GroupClock")->isVisibleTo(w));
      Child<QComboBox>(w, "ListType")->setCurrentIndex(1);  // RK3742
      QVERIFY(Child<QWidget>(w, "GroupClock")->isVisibleTo(w));
      Click(w, "ButtonFind");
      WhenTrue([&] { return !window.Worker().Running() && window.Armed(); }, [&, w] {
        armed = Text(w, "LabelOldAddress") == QStringLiteral("01") && Text(w, "LabelType") == QStringLiteral("RK 3742") &&
                ButtonText(w, "ButtonBuild") == Utf8(texts::kStart) && comGetSpeed(ChannelOf(ChannelA)) == 19200 &&
                settings::ComPortSpeedA.Read() == 19200;
        Child<QSpinBox>(w, "EditSerial")->setValue(0x012345);
        Child<QSpinBox>(w, "EditHardware")->setValue(3);
        Click(w, "ButtonBuild");
        WhenTrue([&] { return !window.Worker().Running() && !window.Armed(); }, [&, w] {
          produced = Look(w, "LampAddress") == 5 && Look(w, "LampType") == 5 && Look(w, "LampConfig") == 5 &&
                     ButtonText(w, "ButtonBuild") == Utf8(texts::kBuild);
          static_cast<QDialog*>(w)->reject();
        });
      });
    });
    QVERIFY(window.Open());
    QVERIFY(armed);
    QVERIFY(produced);
    QCOMPARE(service_.MessageTexts(), QStringList{});
    uint32_t serial = 0;
    // The new serial is checked on the module the simulator holds at address 1.
    sim_->withModule(1, [&](morvell::sim::modules::Module& m) { serial = m.serial(); });
    QCOMPARE(serial, 0x012345u);
  }

  // The scripted answer "5" is the new address asked for; a second Build disarms at once without
  // starting the worker, and only the broadcast read and the identity read reach the line.
  void typedOnlyModuleArmsAndWritesNothing() {
    StartLine("[rk3746]\n");
    TfmBuildRK window;
    bool armed = false, disarmed = false;
    service_.Answer(QStringLiteral("5"));  // the new address
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QComboBox>(w, "ListType")->setCurrentIndex(4);  // RK3746
      Click(w, "ButtonBuild");
      WhenTrue([&] { return !window.Worker().Running() && window.Armed(); }, [&, w] {
        armed = Text(w, "LabelNewAddress") == QStringLiteral("05");
        Click(w, "ButtonBuild");
        disarmed = !window.Armed() && !window.Worker().Running();
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.Open());
    QVERIFY(armed);
    QVERIFY(disarmed);
    QCOMPARE(Commands(), (std::vector<int>{3, 8}));  // the broadcast read and the identity
  }

  // Choosing another type while armed must disarm and restore the Build text, so the other type's
  // sequence never runs on this module.
  void anotherItemDisarms() {
    StartLine("[rk3746]\n");
    TfmBuildRK window;
    bool armed = false, disarmed = false;
    service_.Answer(QStringLiteral("5"));
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Child<QComboBox>(w, "ListType")->setCurrentIndex(4);
      Click(w, "ButtonBuild");
      WhenTrue([&] { return !window.Worker().Running() && window.Armed(); }, [&, w] {
        armed = true;
        Child<QComboBox>(w, "ListType")->setCurrentIndex(0);  // RK3741: its sequence must not run on this module
        disarmed = !window.Armed() && ButtonText(w, "ButtonBuild") == Utf8(texts::kBuild);
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.Open());
    QVERIFY(armed);
    QVERIFY(disarmed);
  }

  // With the only module silent, the test waits for the worker to stop and a message to appear;
  // the window stays unarmed with the serial edit disabled, and exactly one message is shown.
  void silentBroadcastLeavesTheWindowUnarmed() {
    StartLine("[rk3741]\nfault = silence always\n");
    TfmBuildRK window;
    bool unarmed = false;
    service_.Answer(QStringLiteral("5"));
    morvell::testing::WhenModalShown([&](QWidget* w) {
      Click(w, "ButtonBuild");
      WhenTrue([&] { return !window.Worker().Running() && !service_.MessageTexts().isEmpty(); }, [&, w] {
        unarmed = !window.Armed() && ButtonText(w, "ButtonBuild") == Utf8(texts::kBuild) &&
                  !Child<QWidget>(w, "EditSerial")->isEnabled();
        static_cast<QDialog*>(w)->reject();
      });
    });
    QVERIFY(window.Open());
    QVERIFY(unarmed);
    QCOMPARE(service_.MessageTexts(), QStringList{Utf8(texts::kNoBroadcastAnswer)});
  }
};

QTEST_MAIN(BuildRkWindowTest)
#include "tst_buildrk.moc"
