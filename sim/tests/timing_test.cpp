/*
 * Checks the transducer's timing on the simulated line and the arithmetic of its clock. The line
 * tests run a Harness with wire_time on, so each logged request carries both the instant it was
 * received and the instant its last byte arrived. They compare those instants, or the device's
 * clock read at them, with the time the frame's bytes take at the set speed. The DeviceClock tests
 * drive the clock directly with host instants. They cover its ppm gain, the restart of that gain
 * on each setting, and the summer-time rule, both on the clock itself and as written on the line
 * by command 25.
 */
#include <gtest/gtest.h>

#include "devices/transducer/device_clock.h"
#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::DeviceClock;
using transducer::Transducer;
constexpr uint8_t kSetClock = 23, kIdentify = 8, kWriteEnable = 1, kSetAddress = 2;

// 18 bytes of 10 bits: 150 ms at 1200 baud, 18.75 ms at 9600.
class WriteLandsAtTheFrameEnd : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WriteLandsAtTheFrameEnd, ClockSetTakesTheInstantTheLastByteArrives) {
  const uint32_t baud = GetParam();
  Harness h("[line 1]\nwire_time = on\nspeed = " + std::to_string(baud) + "\n[transducer]\naddress = 1\nspeed = " +
            std::to_string(baud) + "\n");
  auto c = h.client(baud);
  const std::array<uint8_t, kParamCount> time = params({24, 5, 17, 10, 30, 15, 0, 5});  // 2024-05-17, a Friday
  EXPECT_TRUE(h.exchange(c, 1, kSetClock, time).empty());
  const LoggedRequest e = h.lastRequest();
  // The gap between the two logged instants is the frame's wire time. The division is exact at
  // both speeds: 150,000,000 ns and 18,750,000 ns.
  EXPECT_EQ(e.at - e.received, std::chrono::nanoseconds(18LL * 10 * 1'000'000'000 / baud));
  h.line().with<Transducer>(1, [&](Transducer& t) {
    // The clock read at the frame-end instant must show exactly the eight bytes sent, so the
    // setting applies from that instant.
    const auto shown = t.clock().timeAt(e.when);
    EXPECT_EQ(Bytes(shown.begin(), shown.end()), Bytes(time.begin(), time.begin() + 8));
  });
}

INSTANTIATE_TEST_SUITE_P(Speeds, WriteLandsAtTheFrameEnd, ::testing::Values(1200u, 9600u));

// The two frames are sent without waiting for each other. The second must end exactly one frame's
// wire time after the first, so the frames follow each other on the line.
TEST(Timing, FramesSentBackToBackEndOneWireTimeApart) {
  Harness h("[line 1]\nwire_time = on\nspeed = 1200\n[transducer]\naddress = 1\nspeed = 1200\n");
  auto c = h.client(1200);
  c.send(1, kWriteEnable, params({0xA5}));
  c.send(1, kSetAddress, params({1, 0, 7, 0}));
  ASSERT_TRUE(h.line().log().waitForTotal(2, std::chrono::seconds(10)));
  const auto e = h.line().log().entries();
  EXPECT_EQ(e[1].at - e[0].at, std::chrono::milliseconds(150));
  // After both frames, a device answers at address 7.
  EXPECT_TRUE(h.line().withDevice(7, [](Device&) {}));
}

TEST(Timing, ADeviceBusyAfterAWriteHearsNothingUntilItIsDone) {
  // A busy time of 600000 ms keeps the device busy far longer than the test runs.
  Harness h("[transducer]\naddress = 1\nbusy_ms = 600000\n");
  auto c = h.client();
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid);
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid) << "reads leave it free";
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kSetAddress, params({1, 0, 7, 0}));
  // The device now at address 7 is still busy from the address write. The logged request shows one
  // device busy, none hearing it, and its text says "busy 1".
  EXPECT_TRUE(h.exchange(c, 7, kIdentify).empty());
  EXPECT_EQ(h.lastRequest().busy, 1);
  EXPECT_EQ(h.lastRequest().heardBy, 0);
  EXPECT_NE(h.lastRequest().text().find("busy 1"), std::string::npos);
}

// At 500 ppm, 2000 s of host time gain 2000 × 0.0005 = 1 s.
TEST(DeviceClockRate, GainsItsPartsPerMillionFromTheLastSetting) {
  const auto host = std::chrono::system_clock::now();
  DeviceClock clock(std::chrono::seconds(0), host);
  clock.setRatePpm(500, host);
  EXPECT_EQ(clock.now(host + std::chrono::seconds(2000)) - (host + std::chrono::seconds(2000)),
            std::chrono::seconds(1));
  const uint8_t t[8] = {24, 1, 10, 12, 0, 0, 0, 3};
  const auto later = host + std::chrono::hours(1);
  ASSERT_TRUE(clock.set(t, later));
  EXPECT_EQ(clock.now(later), *DeviceClock::decode(t)) << "a setting starts the count again";
  const auto a = clock.now(later + std::chrono::seconds(4000)) - (later + std::chrono::seconds(4000));
  // Subtracting the offset the setting made leaves only the gain since then: 4000 s at 500 ppm is
  // 2 s. The hour run before the setting adds nothing.
  EXPECT_EQ(a - (*DeviceClock::decode(t) - later), std::chrono::seconds(2));
}

struct SummerCase {
  std::array<uint8_t, 8> set;        // the time shown when set
  std::chrono::seconds after;        // how long it then runs
  std::array<uint8_t, 6> shown;      // year..second shown then
  uint32_t stamp;                    // seconds since 2000 of standard time then
};

class SummerTime : public ::testing::TestWithParam<SummerCase> {};

TEST_P(SummerTime, ShowsSummerTimeAndStampsStandardTime) {
  const auto& s = GetParam();
  const auto host = std::chrono::system_clock::now();
  DeviceClock clock(std::chrono::seconds(0), host);
  clock.setSummerTime(true);
  clock.setSeason({3, 5, 2, 10, 5, 3});
  ASSERT_TRUE(clock.set(s.set.data(), host));
  const auto t = clock.timeAt(host + s.after);
  EXPECT_EQ((std::array<uint8_t, 6>{t[0], t[1], t[2], t[3], t[4], t[5]}), s.shown);
  EXPECT_EQ(clock.stamp2000(host + s.after), s.stamp);
}

// In the March case the clock shows 03:00, while the stamp counts 02:00 standard time.
INSTANTIATE_TEST_SUITE_P(
    Dates, SummerTime,
    ::testing::Values(
        SummerCase{{15, 3, 3, 8, 4, 37, 0, 2}, std::chrono::seconds(0), {15, 3, 3, 8, 4, 37}, 478685077},
        SummerCase{{15, 7, 1, 12, 0, 0, 0, 3}, std::chrono::seconds(0), {15, 7, 1, 12, 0, 0}, 489063600},
        // The last Sunday of March at 02:00 standard time: the clock jumps to 03:00.
        SummerCase{{15, 3, 29, 1, 59, 59, 0, 7}, std::chrono::seconds(1), {15, 3, 29, 3, 0, 0}, 480909600},
        // The last Sunday of October at 03:00 summer time: back to 02:00.
        SummerCase{{15, 10, 25, 2, 59, 59, 0, 7}, std::chrono::seconds(1), {15, 10, 25, 2, 0, 0}, 499053600}));

// The season block written with command 25 is the rule the clock follows;
// month 0 forbids the transitions.
TEST(SummerTimeOnTheLine, Command25ChangesTheRuleTheClockFollows) {
  Harness h("[transducer]\naddress = 1\nsummer_time = on\n");
  auto c = h.client();
  const auto july = params({15, 7, 1, 12, 0, 0, 0, 3});
  // Each call sets the July time again and reads the standard-time stamp at the instant that
  // setting took effect.
  const auto stamp = [&] {
    h.exchange(c, 1, 23, july);
    const LoggedRequest e = h.lastRequest();
    uint32_t s = 0;
    h.line().with<Transducer>(1, [&](Transducer& t) { s = t.clock().stamp2000(e.when); });
    return s;
  };
  // Under the default season, the July noon shown is summer time, so the standard-time stamp is an
  // hour earlier.
  EXPECT_EQ(stamp(), 489063600u);
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, 25, params({0, 0, 0, 10, 5, 3}));
  // With month 0 there is no transition, so noon is standard time and the stamp is 3600 s later.
  EXPECT_EQ(stamp(), 489067200u);
}

}  // namespace
}  // namespace morvell::sim::test
