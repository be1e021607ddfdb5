// The discrete modules' answers and requests: the RK3743 fixed data,
// counters, output parameters and mask; the RK3742 clock wait and journal record.
#include "rk3742clock.h"
#include "rk3743data.h"

#include <gtest/gtest.h>

#include <string>

namespace morvell::modules {
namespace {

// Each counter is four bytes, least significant first, and counter k starts at 31 − 4k, so a
// single 1 at that byte reads as 1 only in counter k.
TEST(Rk3743Data, FixedDataCountersAreStoredLastFirst) {
  struct Case {
    int at;       // first byte of the counter's four
    int counter;  // 1..6
  } cases[] = {{27, 1}, {23, 2}, {11, 5}, {7, 6}};
  for (const Case& c : cases) {
    // The time is taken from the first bytes, so time[4] is byte 4 (0x85); bytes 31 and 32 hold
    // the inputs and outputs.
    uint8_t answer[kRk3743FixedSize] = {0x10, 0x27, 0x1E, 0x0C, 0x85, 0x03, 0x18};
    answer[c.at] = 1;
    answer[31] = 0x21;
    answer[32] = 0x05;
    const TRk3743Data data = Rk3743FixedData(answer);
    for (int i = 0; i < kRk3743Inputs; ++i) EXPECT_EQ(data.counters[size_t(i)], i + 1 == c.counter ? 1u : 0u) << c.at;
    EXPECT_EQ(data.inputs, 0x21);
    EXPECT_EQ(data.outputs, 0x05);
    EXPECT_EQ(data.time[4], 0x85);
  }
  // The separate counters block runs first to last, each counter little-endian: bytes 4..7 = 00 01
  // 00 00 give 256, and 0xFF at bytes 20 and 23 gives 0xFF0000FF.
  uint8_t counters[kRk3743CountersSize] = {1, 0, 0, 0, 0, 1};
  counters[20] = 0xFF;
  counters[23] = 0xFF;
  const auto c = Rk3743Counters(counters);
  EXPECT_EQ(c[0], 1u);
  EXPECT_EQ(c[1], 256u);
  EXPECT_EQ(c[5], 0xFF0000FFu);
}

// Index 1 switched on gives 0x81; the hold time follows little-endian (1500 = 0x05DC gives DC 05),
// then the key 0x5AA5 as A5 5A, and the rest of the nine bytes stay zero.
TEST(Rk3743Data, OutputParametersAndMask) {
  struct Case {
    int index;
    bool on;
    uint16_t hold;
    std::array<uint8_t, 9> params;
  } cases[] = {
      {1, true, 1500, {0x81, 0xDC, 0x05, 0xA5, 0x5A}},
      {0, false, 0, {0x00, 0x00, 0x00, 0xA5, 0x5A}},
      {2, true, 65535, {0x82, 0xFF, 0xFF, 0xA5, 0x5A}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rk3743OutputParameters(c.index, c.on, c.hold, 0x5AA5), c.params) << c.index;
  const uint8_t mask[10] = {0x15, 0x01, 0x00, 0x80};
  // Four bytes read little-endian: 15 01 00 80 give 0x80000115.
  EXPECT_EQ(Rk3743JournalMask(mask), 0x80000115u);
}

TEST(Rk3742Clock, WriteWaitAndJournalRecord) {
  struct Case {
    uint32_t speed;
    double m;
    double wait;
  } cases[] = {{9600, 3, 977.25}, {0, 3, 977.25}, {115200, 0, 1000 - (1.5625 + 1)}, {300, 900, 0}, {9600, 999, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClockWriteWaitMs(c.speed, c.m), c.wait) << c.speed << " " << c.m;
  EXPECT_DOUBLE_EQ(RequestFrameMs(9600), 18.75);

  // The seconds come from bytes 1..4, little-endian.
  const uint8_t raw[kRk3742JournalRecordSize] = {0x81, 0x10, 0x20, 0x30, 0x40, 0x80};
  const TRk3742JournalRecord r = Rk3742JournalRecord(raw);
  EXPECT_EQ(r.seconds, 0x40302010u);
  std::string marks;
  for (const char* m : InputMarks(r.inputs)) marks += m;
  EXPECT_EQ(marks, "10000001");
  // The expected values fit n × 1000 / 256 truncated: 128 gives 500, 1 gives 3 and 255 gives 996.
  const int ms[][2] = {{0x80, 500}, {0, 0}, {1, 3}, {255, 996}};
  for (const auto& f : ms) EXPECT_EQ(FractionMs(static_cast<uint8_t>(f[0])), f[1]);
}

}  // namespace
}  // namespace morvell::modules
