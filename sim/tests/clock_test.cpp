#include <gtest/gtest.h>

#include "devices/transducer/device_clock.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

constexpr uint8_t kSetClock = 23, kReadClock = 24, kReadData = 7;

TEST(Clock, SetClockThenReadItBackAndAsStamp) {
  Harness h("[transducer]\naddress = 1\nvariant = 0x18\n");
  auto c = h.client();
  // 2015-03-03 08:04:37, a Tuesday: 478685077 s after 2000-01-01.
  EXPECT_TRUE(h.exchange(c, 1, kSetClock, params({15, 3, 3, 8, 4, 37, 0, 2})).empty());

  const auto t = parseAnswer(h.exchange(c, 1, kReadClock, params({0})));
  ASSERT_TRUE(t.valid);
  ASSERT_EQ(t.data.size(), 9u);
  EXPECT_EQ(Bytes(t.data.begin(), t.data.begin() + 5), (Bytes{15, 3, 3, 8, 4}));
  EXPECT_LE(t.data[5], 38);
  EXPECT_EQ(t.data[7], 2);

  const auto s = parseAnswer(h.exchange(c, 1, kReadData, u32Params(0x400)));
  ASSERT_EQ(s.data.size(), 5u);
  EXPECT_GE(getU32(s.data.data()), 478685077u);
  EXPECT_LE(getU32(s.data.data()), 478685078u);
}

TEST(Clock, PowerOnAndPowerOffTimesAreReadable) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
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
  transducer::DeviceClock clock(std::chrono::seconds(0));
  const auto now = std::chrono::system_clock::now();
  const uint8_t bad[8] = {15, 13, 3, 8, 4, 37, 0, 2};
  EXPECT_FALSE(clock.set(bad, now));
  EXPECT_EQ(clock.offset().count(), 0);
}

TEST(Clock, FractionCountsIn256ths) {
  const uint8_t half[8] = {20, 1, 1, 0, 0, 0, 128, 3};
  const auto t = transducer::DeviceClock::decode(half);
  ASSERT_TRUE(t);
  EXPECT_EQ(transducer::DeviceClock::encode(*t)[6], 128);
}

}  // namespace
}  // namespace morvell::sim::test
