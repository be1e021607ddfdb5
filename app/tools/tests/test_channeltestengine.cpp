// The channel test's sequence without its window, on a simulated transducer
// that will not take 57600 baud: the device found, the failures per speed,
// the order of the reports, and the speed given back after a stop.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "core/fixedpause.h"
#include "io4710.h"
#include "sim_line.h"
#include "tools/channeltestengine.h"

using namespace morvell;
using morvell::sim::testing::SimLine;

namespace {

// The COM port number of the simulated line; every SimLine and FindDevice call in these tests uses
// it.
constexpr int kPort = 14;

// Records each engine event as a short text, so a test can check the whole order with one vector
// comparison. If onPacket is set, it runs after each packet report, which lets a test act in the
// middle of a run.
struct TRecorder : TChannelTestEvents {
  std::vector<std::string> said;
  std::function<void()> onPacket;

  void CycleStarted(int cycle) override { said.push_back("cycle " + std::to_string(cycle)); }
  void SpeedStarted(int, uint32_t speed) override { said.push_back("speed " + std::to_string(speed)); }
  void Packet(int, int packet, bool ok, int errors) override {
    // A failed packet carries the running error count of its speed, e.g. "packet 2 failed 2" after
    // the second failure at one speed.
    said.push_back("packet " + std::to_string(packet) + (ok ? " ok" : " failed ") + (ok ? "" : std::to_string(errors)));
    if (onPacket) onPacket();
  }
  void SpeedEnded(int, bool failed) override { said.push_back(failed ? "failed" : "passed"); }
  void CycleEnded() override { said.push_back("end"); }
};

// The given indexes select entries of the run's checked array, so each index must lie within that
// array.
TChannelTestRun MakeRun(std::initializer_list<int> indexes, int cycles, int packets) {
  TChannelTestRun run;
  run.cycles = cycles;
  run.packets = packets;
  for (int i : indexes) run.checked[static_cast<size_t>(i)] = true;
  return run;
}

// Reads the speed held by the simulated transducer itself, not by the port, to prove that the
// device was switched back.
uint32_t DeviceSpeed(SimLine& sim, uint16_t address) {
  uint32_t speed = 0;
  sim.withTransducer(address, [&](auto& t) { speed = t.speed(); });
  return speed;
}

class ChannelTestEngine : public ::testing::Test {
 protected:
  // Points user-scope QSettings at the temporary directory, so the engine neither reads nor
  // changes the real settings.
  void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
  QTemporaryDir dir_;
  // Collects the pauses the engine asks for, so the timing around a speed switch can be checked.
  TRecordedPauses pauses_;
  const TChannelTestEngine engine_{};
};

TEST_F(ChannelTestEngine, CountsTheFailuresPerSpeedAndGivesTheSpeedBack) {
  // The device refuses 57600, so checked index 6 fails while index 3, at 9600, passes.
  SimLine sim("[speed-refusing-transducer]\naddress = 5\nspeed = 9600\nrefuse_speed = 57600\n", {.comPort = kPort});
  const auto device = engine_.FindDevice({kPort}, IO_RTS_OFF, {});
  ASSERT_TRUE(device);
  EXPECT_EQ(device->address, 5);
  EXPECT_EQ(device->speed, 9600u);
  EXPECT_TRUE(device->name.startsWith(QString::fromUtf8("ИПЦ 4710-17-")));
  EXPECT_FALSE(device->portName.isEmpty());

  TRecorder events;
  const auto errors = engine_.RunCycles(*device, MakeRun({3, 6}, 1, 2), events, {});
  // One error slot per speed index; only slot 6 collects the two failed packets.
  EXPECT_EQ(errors, (std::array<int, 8>{0, 0, 0, 0, 0, 0, 2, 0}));
  EXPECT_EQ(events.said, (std::vector<std::string>{"cycle 1", "speed 9600", "packet 1 ok", "packet 2 ok", "passed",
                                                   "speed 57600", "packet 1 failed 1", "packet 2 failed 2", "failed",
                                                   "end"}));
  // After the run, both the device and the port are back at 9600, the speed the search found.
  EXPECT_EQ(DeviceSpeed(sim, 5), 9600u);
  EXPECT_EQ(comGetSpeed(device->channel), 9600u);
  EXPECT_EQ(pauses_.Pauses().back(), 20);  // between the device's switch and the port's
  comCloseDevice(device->channel);
}

TEST_F(ChannelTestEngine, AStopEndsTheCyclesAndStillGivesTheSpeedBack) {
  SimLine sim("[transducer]\naddress = 3\nspeed = 19200\n", {.comPort = kPort});
  const auto device = engine_.FindDevice({kPort}, IO_RTS_OFF, {});
  ASSERT_TRUE(device);
  bool stop = false;
  TEngineContext context;
  context.stopped = [&stop] { return stop; };
  TRecorder events;
  // A stop raised at the first packet report ends the run after that packet: that speed is
  // reported as passed and the cycle ends, with no second speed and no second cycle.
  events.onPacket = [&stop] { stop = true; };
  engine_.RunCycles(*device, MakeRun({3, 5}, 100, 10), events, context);
  EXPECT_EQ(events.said, (std::vector<std::string>{"cycle 1", "speed 9600", "packet 1 ok", "passed", "end"}));
  // Even after a stop, the device is returned to the 19200 it was found at.
  EXPECT_EQ(DeviceSpeed(sim, 3), 19200u);
  comCloseDevice(device->channel);
}

TEST_F(ChannelTestEngine, NoDeviceHoldsNoPort) {
  SimLine sim("[line 1]\n", {.comPort = kPort});
  // When nothing is found, the port must be left closed; the successful open below proves it.
  EXPECT_FALSE(engine_.FindDevice({kPort}, IO_RTS_OFF, {}));
  const int32_t channel = comOpenDevice(kPort, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  EXPECT_NE(channel, -1);
  comCloseDevice(channel);
}

}  // namespace
