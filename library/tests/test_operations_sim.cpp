// Transducer operations against the simulated line: what the device does
// with them, guarded by its passwords.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>

#include "sim_channel.h"

using namespace io4710::testing;
using morvell::sim::transducer::Transducer;

namespace {

// These match password0 and password1 in the seed below: the first guards setpoints, the second
// guards resets.
constexpr uint32_t kSetpointPassword = 1111, kResetPassword = 2222;

class OperationsOnSim : public SimChannelTest {
 protected:
  // Seeds one transducer at address 1 with both passwords and 5000 Wh of energy. The simulated
  // device reads this text at start.
  std::string seed() const override {
    return "[transducer]\naddress = 1\npassword0 = 1111\npassword1 = 2222\nenergy_wh = 5000\nmoving = off\n";
  }
};

// `run` receives either the right or the wrong value as its password argument. `changed` inspects
// the simulated device to see whether the operation took effect.
struct GuardedCase {
  const char* name;
  std::function<int32_t(io_handle_t, uint32_t password)> run;
  uint32_t right, wrong;
  std::function<bool(Transducer&)> changed;
};

// Lets gtest print a failing case by its name.
void PrintTo(const GuardedCase& c, std::ostream* os) { *os << c.name; }

// Only the first ten bytes are given and the rest are zero; the read-back test compares all 46.
const uint8_t kSetpoints[IO_SETPOINT_BLOCK_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The reset-guarded operations list the setpoint password as their wrong one, which checks that
// one password cannot stand in for the other.
const GuardedCase kGuarded[] = {
    {"setpoints", [](io_handle_t h, uint32_t pw) { return ipcSetStatus(h, 1, 3, pw, kSetpoints); }, kSetpointPassword,
     1112, [](Transducer& t) { return t.setpoints()[0] == 1 && t.setpoints()[9] == 10; }},
    {"setpoint_password", [](io_handle_t h, uint32_t old) { return ipcSetPasswordStatus(h, 1, old, 77); },
     kSetpointPassword, 0, [](Transducer& t) { return t.password(0) == 77; }},
    {"reset_password", [](io_handle_t h, uint32_t old) { return ipcSetPasswordDrop(h, 1, old, 78); }, kResetPassword,
     kSetpointPassword, [](Transducer& t) { return t.password(1) == 78; }},
    {"energy_counters", [](io_handle_t h, uint32_t value) { return ipcDropCountEnergy(h, 1, value); }, kResetPassword,
     kSetpointPassword, [](Transducer& t) { return t.measurements().energies().activeConsumed < 1; }},
    {"pulse_counters", [](io_handle_t h, uint32_t value) { return ipcDropCountImpuls(h, 1, value); }, kResetPassword, 0,
     [](Transducer& t) { return t.measurements().energies().pulses1 == 0; }},
};

class GuardedOnSim : public OperationsOnSim, public ::testing::WithParamInterface<GuardedCase> {
 protected:
  bool changed() {
    bool c = false;
    // The predicate runs inside the device accessor, and its result is carried out through `c`.
    device([&](Transducer& t) { c = GetParam().changed(t); });
    return c;
  }
};

TEST_P(GuardedOnSim, WrongPasswordChangesNothingAndTheRightOneDoes) {
  const GuardedCase& c = GetParam();
  // Setting pulses1 to 40 first makes a pulse-counter reset detectable as a drop to 0.
  device([](Transducer& t) { t.measurements().energies().pulses1 = 40; });
  // Return values are ignored here; only the device state is checked, after `barrier` lets the
  // simulator finish the request.
  c.run(handle, c.wrong);
  barrier();
  EXPECT_FALSE(changed());
  c.run(handle, c.right);
  barrier();
  EXPECT_TRUE(changed());
}

// Each instantiated test is named after its case, for example
// Operations/GuardedOnSim.WrongPasswordChangesNothingAndTheRightOneDoes/setpoints.
INSTANTIATE_TEST_SUITE_P(Operations, GuardedOnSim, ::testing::ValuesIn(kGuarded),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OperationsOnSim, SetpointsGoOnePartARequestWithTheirPauses) {
  ASSERT_EQ(ipcSetStatus(handle, 1, 3, kSetpointPassword, kSetpoints), 1);
  std::vector<Step> expected;
  // Type 3 goes as 15 requests of command 18, one per part index from 0 to 14.
  for (int part = 0; part < 15; ++part) expected.emplace_back(18, part);
  EXPECT_EQ(steps(expected.size()), expected);
  // The fake clock records every pause, and each part must be followed by a 1200 ms one.
  EXPECT_EQ(std::count(clock.pauses.begin(), clock.pauses.end(), 1200), 15);
  uint8_t back[IO_SETPOINT_BLOCK_SIZE] = {};
  ASSERT_EQ(ipcGetStatus(handle, 1, 3, back), 1);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 46), std::vector<uint8_t>(kSetpoints, kSetpoints + 46));
}

// The states block: byte 0 the outputs to switch on (bit 0 = output 1),
// bytes 1..4 their hold times in seconds; an output stays on for its hold time.
TEST_F(OperationsOnSim, TelecontrolOutputsSetAndReadBack) {
  // 0x0D sets bits 0, 2 and 3. Output 3's hold time is 0, so it is off at once, and the read-back
  // is {1, 0, 0, 1}.
  const uint8_t states[5] = {0x0D, 60, 60, 0, 60};
  ASSERT_EQ(ipcSetTU(handle, 1, states), 1);
  uint32_t outputs[4] = {9, 9, 9, 9};
  ASSERT_EQ(ipcGetTU(handle, 1, outputs), 1);
  EXPECT_EQ(std::vector<uint32_t>(outputs, outputs + 4), (std::vector<uint32_t>{1, 0, 0, 1}));
  device([](Transducer& t) {
    ASSERT_TRUE(t.outputHeldUntil(0));
    EXPECT_FALSE(t.outputHeldUntil(1));
    EXPECT_FALSE(t.outputHeldUntil(2)) << "a hold time of 0 s ends at once";
    // Outputs 1 and 4 both hold for 60 s, so they must share the same end time.
    EXPECT_EQ(*t.outputHeldUntil(3) - *t.outputHeldUntil(0), std::chrono::seconds(0));
  });
}

TEST_F(OperationsOnSim, LineSpeedChangesForDeviceAndPortTogether) {
  EXPECT_EQ(ipcSetCanalSpeed(handle, 14400, 0), 0);  // no code for it: nothing sent
  EXPECT_EQ(errGetLastError(), 6);
  // The port changes speed after the library's pause: the request must be
  // off the wire by then, so this one pause is a real one.
  io4710::platform::setClock(nullptr);
  const int32_t changed = ipcSetCanalSpeed(handle, 19200, 0);
  io4710::platform::setClock(&clock);
  ASSERT_EQ(changed, 1);
  // The port itself now runs at 19200.
  EXPECT_EQ(comGetSpeed(handle), 19200u);
  barrier();  // answered at the new speed
  EXPECT_EQ(steps(2), (std::vector<Step>{{21, 1}, {26, 0}}));
  // The last request reached the simulator at the new speed.
  EXPECT_EQ(sim().requests().back().speed, 19200u);
  device([](Transducer& t) { EXPECT_EQ(t.speed(), 19200u); });
}

// Milliseconds stay 0, and wDayOfWeek is 0 for Sunday because it is taken from tm_wday.
TSystemTime localTime(std::chrono::system_clock::time_point t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  TSystemTime st{};
  st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  st.wDay = static_cast<uint16_t>(tm.tm_mday);
  st.wHour = static_cast<uint16_t>(tm.tm_hour);
  st.wMinute = static_cast<uint16_t>(tm.tm_min);
  st.wSecond = static_cast<uint16_t>(tm.tm_sec);
  return st;
}

double secondsBetween(const TSystemTime& a, const TSystemTime& b) {
  auto seconds = [](const TSystemTime& t) {
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    tm.tm_hour = t.wHour;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    // Both sides go through timegm, so any zone offset cancels in the difference; milliseconds are
    // added as fractions of a second.
    return static_cast<double>(timegm(&tm)) + t.wMilliseconds / 1000.0;
  };
  return seconds(b) - seconds(a);
}

TEST_F(OperationsOnSim, ClockIsSetWithinASecondAndReadsBack) {
  // Setting the clock 2 h 17 min ahead should leave the device offset within 1 s of 8220 s.
  const auto target = std::chrono::system_clock::now() + std::chrono::hours(2) + std::chrono::minutes(17);
  const TSystemTime set = localTime(target);
  ASSERT_EQ(ipcSetTime(handle, 1, &set), 1);
  barrier();
  device([](Transducer& t) {
    const double offset = std::chrono::duration<double>(t.clock().offset()).count();
    EXPECT_NEAR(offset, 2 * 3600 + 17 * 60, 1.0);
  });
  TSystemTime now{};
  ASSERT_EQ(ipcGetTimeCurrent(handle, 1, &now), 1);
  // Reading the clock straight back must come within 1.5 s of the value that was set.
  EXPECT_NEAR(secondsBetween(set, now), 0, 1.5);
}

TEST_F(OperationsOnSim, MinuteSyncRoundsTheClockToTheNearestMinute) {
  // Starting 20 s off the host clock shows that the sync really moves the device clock.
  device([](Transducer& t) { t.clock().setOffset(std::chrono::seconds(20)); });
  ASSERT_EQ(ipcSyncMinute(handle, 0xFF), 1);
  barrier();
  // Whatever second it was sent at, the device now stands just past a whole minute.
  device([](Transducer& t) {
    const auto deviceNow = t.clock().now(std::chrono::system_clock::now());
    // The distance into the current minute is wrapped, so values near 0 or near 60 s both count as
    // a whole minute.
    const double intoMinute = std::chrono::duration<double>(deviceNow.time_since_epoch() % std::chrono::minutes(1)).count();
    EXPECT_TRUE(intoMinute < 2.0 || intoMinute > 58.0) << intoMinute;
  });
}

TEST_F(OperationsOnSim, PowerOnAndOffTimesAreTheDevicesOwn) {
  using Read = int32_t (*)(io_handle_t, int32_t, TSystemTime*);
  for (auto [read, which] : {std::pair<Read, int>{ipcGetTimePowerON, 1}, {ipcGetTimePowerOFF, 2}}) {
    TSystemTime t{};
    ASSERT_EQ(read(handle, 1, &t), 1);
    morvell::sim::transducer::DeviceTime expected{};
    device([&](Transducer& d) { expected = which == 1 ? d.clock().powerOn() : d.clock().powerOff(); });
    // The device keeps its year as an offset from 2000 in element 0, followed by month, day, hour,
    // minute and second.
    EXPECT_EQ(t.wYear, 2000 + expected[0]);
    EXPECT_EQ(t.wMonth, expected[1]);
    EXPECT_EQ(t.wDay, expected[2]);
    EXPECT_EQ(t.wHour, expected[3]);
    EXPECT_EQ(t.wMinute, expected[4]);
    EXPECT_EQ(t.wSecond, expected[5]);
  }
}

TEST_F(OperationsOnSim, FaultCurveDecodesPhaseByPhase) {
  TSensorType identity{};
  ASSERT_EQ(ipcGetType(handle, 1, &identity), 1);
  // One buffer of 2184 blocks, 40 samples kept after the fault: the block
  // three blocks before the end lies before the fault, the next one starts
  // at it (command 35 asks by the blocks still to read).
  const auto read = [&](int blocksLeft, TRealCurve (&curve)[IO_CURVE_SAMPLES]) {
    uint8_t raw[IO_CURVE_SAMPLES * IO_CURVE_SAMPLE_SIZE] = {};
    ASSERT_EQ(ipcGetFormCurve(handle, 1, blocksLeft, raw, 0, 0), 1);
    xSensorCurveRealCurve(raw, curve, &identity, IO_CURVE_SAMPLES);
  };
  TRealCurve before[IO_CURVE_SAMPLES] = {}, after[IO_CURVE_SAMPLES] = {};
  // The read of 3 blocks left comes from before the fault, and the read of 2 blocks left starts at
  // it.
  read(3, before);
  read(2, after);
  double peakBefore = 0, peakAfter = 0, peakVoltage = 0;
  for (int i = 0; i < IO_CURVE_SAMPLES; ++i) {
    peakBefore = std::max(peakBefore, std::fabs(before[i].currentA));
    peakAfter = std::max(peakAfter, std::fabs(after[i].currentA));
    peakVoltage = std::max(peakVoltage, std::fabs(before[i].voltageA));
  }
  // The three phases are a third of a period apart (the fault's marker
  // sample, the first after it, carries a flag in voltage A).
  for (int i = 0; i < IO_CURVE_SAMPLES; ++i) {
    // With phases a third of a period apart, the three voltages sum to about zero, within 1% of
    // the peak voltage.
    EXPECT_NEAR(before[i].voltageA + before[i].voltageB + before[i].voltageC, 0, peakVoltage * 0.01) << i;
    // Sample 0 of the post-fault read is skipped, because its voltage A carries the fault marker
    // flag.
    if (i > 0) {
      EXPECT_NEAR(after[i].voltageA + after[i].voltageB + after[i].voltageC, 0, peakVoltage * 0.01) << i;
    }
  }
  EXPECT_GT(peakVoltage, 0);
  // Phase A's current grows at the fault.
  EXPECT_GT(peakAfter, 1.4 * peakBefore);
  uint8_t raw[IO_CURVE_SAMPLES * IO_CURVE_SAMPLE_SIZE] = {};
  // The buffer has 2184 blocks, so asking for 2185 blocks left must fail.
  EXPECT_EQ(ipcGetFormCurve(handle, 1, 2185, raw, 0, 0), 0);  // beyond the buffer
}

}  // namespace
