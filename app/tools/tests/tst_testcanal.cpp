// The channel test, driven offscreen against a simulated transducer that
// will not take 57600 baud.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "core/scriptedmessageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/fmmtestcanal.h"
#include "tools/porttoolstexts.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// The COM port number used by every simulated line and the only port enabled during a test.
constexpr int kPort = 12;

// The configuration takes 30 per-port flags indexed from 0, so port 12 sets flags[11]; `port` must
// lie in 1..30.
void EnableOnly(int port) {
  uint8_t flags[30] = {};
  flags[port - 1] = 1;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
}

// Reads the integer `result` property of the label named "S" plus the speed, for example "S57600",
// and compares it with `Passed`, `Failed` or `NotTested`.
int Result(QWidget& window, uint32_t speed) {
  return window.findChild<QLabel*>(QStringLiteral("S%1").arg(speed))->property("result").toInt();
}
QString Label(QWidget& window, const QString& name) { return window.findChild<QLabel*>(name)->text(); }

// Sets the check box of every speed in `kSpeeds`, checked only if the speed is listed; an empty
// list clears them all.
void CheckOnly(QWidget& window, std::initializer_list<uint32_t> speeds) {
  for (uint32_t speed : TfmTestCanal::kSpeeds)
    window.findChild<QCheckBox*>(QStringLiteral("CheckSpeed%1").arg(speed))
        ->setChecked(std::find(speeds.begin(), speeds.end(), speed) != speeds.end());
}

// The test runs on the worker; the window keeps its event loop meanwhile.
void RunAndWait(TfmTestCanal& window) {
  auto* run = window.findChild<QPushButton*>("ButtonRun");
  run->click();
  // Right after the click, either the run button is disabled or the test has already ended.
  QVERIFY(!run->isEnabled() || !window.TestRunning());
  // The window keeps processing events while the wait allows up to 120 s for the worker to finish.
  QTRY_VERIFY_WITH_TIMEOUT(!window.TestRunning(), 120000);
  QVERIFY(run->isEnabled());
}

uint32_t DeviceSpeed(SimLine& sim, uint16_t address) {
  // The speed stays 0 unless the callback runs for that address.
  uint32_t speed = 0;
  sim.withTransducer(address, [&](auto& t) { speed = t.speed(); });
  return speed;
}

}  // namespace

class ChannelTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    messages_.Clear();
    EnableOnly(kPort);
  }
  void cleanup() {
    // Re-enables all 30 ports so that the restriction from `init` does not outlast the test.
    uint8_t flags[30];
    std::fill(std::begin(flags), std::end(flags), uint8_t{1});
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  }

  void aRefusedSpeedCountsEveryPacket() {
    // A transducer at address 5, found at 9600, that refuses 57600.
    SimLine sim("[speed-refusing-transducer]\naddress = 5\nspeed = 9600\nrefuse_speed = 57600\n", {.comPort = kPort});
    TfmTestCanal window;
    window.Prepare();
    // The defaults are 1 cycle of 20 packets before the values are changed.
    QCOMPARE(window.findChild<QSpinBox*>("CycleValue")->value(), 1);
    QCOMPARE(window.findChild<QSpinBox*>("PacketValue")->value(), 20);
    CheckOnly(window, {9600, 19200, 57600});
    window.findChild<QSpinBox*>("CycleValue")->setValue(2);
    window.findChild<QSpinBox*>("PacketValue")->setValue(3);
    RunAndWait(window);

    // Two cycles of three packets give 2 × 3 = 6 errors at the refused speed, which the "Err57600"
    // label also shows.
    QCOMPARE(window.ErrorCount(6), 6);  // 57600: two cycles of three packets
    QCOMPARE(Result(window, 57600), int(TfmTestCanal::Failed));
    QCOMPARE(Label(window, "Err57600"), QStringLiteral("6"));
    for (uint32_t speed : {9600u, 19200u}) {
      QCOMPARE(Result(window, speed), int(TfmTestCanal::Passed));
      // A passed speed leaves its error label empty rather than "0".
      QCOMPARE(Label(window, QStringLiteral("Err%1").arg(speed)), QString());
    }
    for (uint32_t speed : {1200u, 2400u, 4800u, 38400u, 115200u})
      QCOMPARE(Result(window, speed), int(TfmTestCanal::NotTested));
    // Model and variant of the simulated transducer; input type and supply kind follow.
    const QString modelAndVariant = QString::asprintf(porttools::kTransducerName, 0x4710, 0x17, 0, 0).section('-', 0, 1);
    QVERIFY(Label(window, "DevName").startsWith(modelAndVariant + '-'));
    QCOMPARE(Label(window, "AddressLabel"), QStringLiteral("5"));
    QCOMPARE(Label(window, "CurrentCycle"), QStringLiteral("2"));
    QCOMPARE(Label(window, "CurrentPacket"), QStringLiteral("3"));
    QVERIFY(!Label(window, "PortNameLabel").isEmpty());
    // The device ends at the speed it was found at, and the test channel is closed.
    QCOMPARE(DeviceSpeed(sim, 5), 9600u);
    QCOMPARE(window.TestChannel(), -1);
    // The check box choices are saved in the settings: 1200 was left unchecked and 57600 was
    // checked.
    QVERIFY(!settings::CheckSpeed(1200).Read());
    QVERIFY(settings::CheckSpeed(57600).Read());
    window.reject();
  }

  void everySpeedClearedEndsWithoutAPacket() {
    SimLine sim("[transducer]\naddress = 3\nspeed = 19200\n", {.comPort = kPort});
    TfmTestCanal window;
    window.Prepare();
    // With every speed cleared, no speed is tested and the device keeps its 19200.
    CheckOnly(window, {});
    RunAndWait(window);
    QCOMPARE(Label(window, "AddressLabel"), QStringLiteral("3"));
    for (uint32_t speed : TfmTestCanal::kSpeeds) QCOMPARE(Result(window, speed), int(TfmTestCanal::NotTested));
    QCOMPARE(DeviceSpeed(sim, 3), 19200u);
    window.reject();
  }

  void noDeviceLeavesTheResultsEmpty() {
    // A line with no transducer on it.
    SimLine sim("[line 1]\n", {.comPort = kPort});
    TfmTestCanal window;
    window.Prepare();
    RunAndWait(window);
    QCOMPARE(Label(window, "DevName"), QString());
    QCOMPARE(Label(window, "PortNameLabel"), QString());
    QCOMPARE(window.TestChannel(), -1);
    // Nothing holds the port afterwards.
    const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    QVERIFY(channel != -1);
    comCloseDevice(channel);
    window.reject();
  }

  // A close while the test runs stops it; the device still goes back to its speed.
  void aCloseDuringTheTestWaitsForTheSpeedToBeRestored() {
    SimLine sim("[transducer]\naddress = 4\nspeed = 19200\n", {.comPort = kPort});
    TfmTestCanal window;
    window.Prepare();
    CheckOnly(window, {9600, 38400});
    // 500 cycles keep the test running when the window is closed.
    window.findChild<QSpinBox*>("CycleValue")->setValue(500);
    window.findChild<QPushButton*>("ButtonRun")->click();
    // Waits until the first packet number is shown, so the close lands in the middle of the run.
    QTRY_VERIFY_WITH_TIMEOUT(!Label(window, "CurrentPacket").isEmpty(), 60000);
    window.reject();
    // The close returns at once; the run ends later, and only then are the channel closed and the
    // speed restored.
    QTRY_VERIFY_WITH_TIMEOUT(!window.TestRunning(), 60000);
    QCOMPARE(window.TestChannel(), -1);
    QCOMPARE(DeviceSpeed(sim, 4), 19200u);
  }

 private:
  QTemporaryDir dir_;
  TScriptedMessageService messages_;
  TMessageServiceScope scope_{messages_};
};

QTEST_MAIN(ChannelTest)
#include "tst_testcanal.moc"
