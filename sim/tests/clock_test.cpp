/*
 * Tests the simulated transducer's clock over the raw line. It covers setting the time with
 * command 23, reading it back with command 24 and as a seconds stamp, the power-on and power-off
 * times, invalid input, the 256ths fraction, and the password that guards the clock on newer
 * firmware. It also covers minute synchronisation by broadcast. Most tests build a Harness from
 * seed text, take a raw client and exchange requests with address 1.
 */
#include <gtest/gtest.h>

#include "devices/transducer/device_clock.h"
#include "devices/transducer/transducer.h"
#include "harness.h"
#include "seed/seed_file.h"

namespace morvell::sim::test {
namespace {

constexpr uint8_t kSetClock = 23, kReadClock = 24, kReadData = 7;

TEST(Clock, SetClockThenReadItBackAndAsStamp) {
  Harness h("[transducer]\naddress = 1\nvariant = 0x18\n");
  auto c = h.client();
  // 2015-03-03 08:04:37, a Tuesday: 478685077 s after 2000-01-01.
  EXPECT_TRUE(h.exchange(c, 1, kSetClock, params({15, 3, 3, 8, 4, 37, 0, 2})).empty());

  // Kind 0 reads the current time; the second may have moved on by one between the set and the
  // read, hence the bound of 38 rather than equality.
  const auto t = parseAnswer(h.exchange(c, 1, kReadClock, params({0})));
  ASSERT_TRUE(t.valid);
  ASSERT_EQ(t.data.size(), 9u);
  EXPECT_EQ(Bytes(t.data.begin(), t.data.begin() + 5), (Bytes{15, 3, 3, 8, 4}));
  EXPECT_LE(t.data[5], 38);
  EXPECT_EQ(t.data[7], 2);

  // Read mask 0x400 answers five bytes, and the first four hold the stamp; one second of drift is
  // allowed, so 478685077 and 478685078 both pass.
  const auto s = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x400)));
  ASSERT_EQ(s.data.size(), 5u);
  EXPECT_GE(getU32(s.data.data()), 478685077u);
  EXPECT_LE(getU32(s.data.data()), 478685078u);
}

TEST(Clock, PowerOnAndPowerOffTimesAreReadable) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // Kinds 1 and 2 are the power-on and power-off times; with nothing seeded, only their month and
  // weekday ranges are checked.
  for (uint8_t which : {1, 2}) {
    const auto t = parseAnswer(h.exchange(c, 1, kReadClock, params({which})));
    ASSERT_TRUE(t.valid);
    ASSERT_EQ(t.data.size(), 9u);
    EXPECT_GE(t.data[1], 1);
    EXPECT_LE(t.data[1], 12);
    EXPECT_GE(t.data[7], 1);
    EXPECT_LE(t.data[7], 7);
  }
}

TEST(Clock, AnInvalidTimeLeavesTheClockAlone) {
  // Month 13 makes set fail, and the clock's offset must stay at its starting zero.
  transducer::DeviceClock clock(std::chrono::seconds(0));
  const auto now = std::chrono::system_clock::now();
  const uint8_t bad[8] = {15, 13, 3, 8, 4, 37, 0, 2};
  EXPECT_FALSE(clock.set(bad, now));
  EXPECT_EQ(clock.offset().count(), 0);
}

TEST(Clock, FractionCountsIn256ths) {
  // Byte 6 counts 256ths of a second, so 128 is half a second and must survive decode then encode.
  const uint8_t half[8] = {20, 1, 1, 0, 0, 0, 128, 3};
  const auto t = transducer::DeviceClock::decode(half);
  ASSERT_TRUE(t);
  EXPECT_EQ(transducer::DeviceClock::encode(*t)[6], 128);
}

TEST(Clock, PowerTimesComeFromTheSeed) {
  Harness h("[transducer]\naddress = 1\npower_on = 2024-03-04 05:06:07\npower_off = 2024-03-03 23:59:58\n");
  auto c = h.client();
  const auto on = parseAnswer(h.exchange(c, 1, kReadClock, params({1})));
  const auto off = parseAnswer(h.exchange(c, 1, kReadClock, params({2})));
  ASSERT_TRUE(on.valid && off.valid);
  EXPECT_EQ(Bytes(on.data.begin(), on.data.begin() + 8), (Bytes{24, 3, 4, 5, 6, 7, 0, 1}));  // a Monday
  EXPECT_EQ(Bytes(off.data.begin(), off.data.begin() + 8), (Bytes{24, 3, 3, 23, 59, 58, 0, 7}));
  // Month 13, text that is not a date, and a 1999 date all make loadSeed throw SeedError.
  for (const char* bad : {"power_on = 2024-13-01 00:00:00", "power_off = yesterday", "power_on = 1999-01-01 00:00:00"})
    EXPECT_THROW(loadSeed(std::string("[transducer]\n") + bad + "\n"), SeedError) << bad;
}

// Variant 0x17 from version 30 sets its clock only behind the time password
// (command 6, kind 1); older firmware needs none.
TEST(Clock, TimePasswordGuardsTheClockOfNewerFirmware) {
  // Version 29 takes the set without a password, while version 30 has it refused by one device
  // until the password command has run.
  for (int version : {29, 30}) {
    SCOPED_TRACE(version);
    Harness h("[transducer]\naddress = 1\nvariant = 0x17\npassword1 = 4321\nversion = " + std::to_string(version) +
              "\n");
    auto c = h.client();
    const auto time = params({15, 3, 3, 8, 4, 37, 0, 2});
    h.exchange(c, 1, kSetClock, time);
    EXPECT_EQ(h.lastRequest().refusedBy, version >= 30 ? 1 : 0);
    // The password goes low byte first: 0xE1 + 0x10 × 256 = 225 + 4096 = 4321, followed by kind 1.
    h.exchange(c, 1, 6, params({0xE1, 0x10, 0, 0, 1}));  // 4321, kind 1
    h.exchange(c, 1, kSetClock, time);
    EXPECT_EQ(h.lastRequest().refusedBy, 0);
    const auto t = parseAnswer(h.exchange(c, 1, kReadClock, params({0})));
    EXPECT_EQ(Bytes(t.data.begin(), t.data.begin() + 3), (Bytes{15, 3, 3}));
  }
}

// Command 27 with an all-zero block to 0x00FF: every device's clock jumps to the nearest minute.
TEST(Clock, MinuteSynchronisationReachesEveryDeviceThroughTheBroadcastAddress) {
  // The two clocks start 20 s ahead and 25 s behind; command 27 to 0x00FF is heard by both devices
  // and answered by neither.
  Harness h("[transducer]\naddress = 1\nclock_offset = 20\n[transducer]\naddress = 2\nclock_offset = -25\n");
  auto c = h.client();
  h.exchange(c, 0x00FF, 27);
  const LoggedRequest e = h.lastRequest();
  EXPECT_EQ(e.heardBy, 2);
  EXPECT_EQ(e.answers, 0);
  for (uint16_t a : {1, 2})
    h.line().with<transducer::Transducer>(a, [&](transducer::Transducer& t) {
      // At the moment of the request, each clock's seconds byte is 0 and its whole-second time is
      // a multiple of 60.
      EXPECT_EQ(t.clock().timeAt(e.when)[5], 0) << a;
      EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(t.clock().now(e.when)).time_since_epoch().count() % 60, 0);
    });
}

}  // namespace
}  // namespace morvell::sim::test
