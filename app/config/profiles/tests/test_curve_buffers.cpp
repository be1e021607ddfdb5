// The curve buffer settings: counts, capacity, and records after a fault
// checked before they are cut to 16 bits.
#include <gtest/gtest.h>

#include <vector>

#include "curvebuffers.h"

namespace {

using morvell::TCurveBufferCheck;

// The expected capacity halves, rounding down, each time the count doubles: 21845 / 2 gives 10922.
// A count of 0 gives 0.
TEST(CurveBuffers, CapacityByCount) {
  EXPECT_EQ(morvell::CurveBufferCapacity(1), 43690u);
  EXPECT_EQ(morvell::CurveBufferCapacity(2), 21845u);
  EXPECT_EQ(morvell::CurveBufferCapacity(4), 10922u);
  EXPECT_EQ(morvell::CurveBufferCapacity(8), 5461u);
  EXPECT_EQ(morvell::CurveBufferCapacity(0), 0u);
}

struct CheckCase {
  int64_t count;
  int64_t records;
  TCurveBufferCheck result;
};

TEST(CurveBuffers, CountsAndRecordsAfterTheFault) {
  // Each accepted record count equals that buffer count's capacity, and one more is refused. 65536
  // + 5 would travel cut to 16 bits as 5, which every count accepts, so the check has to run on
  // the full value.
  const CheckCase cases[] = {
      {8, 5461, TCurveBufferCheck::kAccepted},
      {8, 5462, TCurveBufferCheck::kTooManyRecords},
      {1, 43690, TCurveBufferCheck::kAccepted},
      {1, 70000, TCurveBufferCheck::kTooManyRecords},  // 70000 would travel as 4464
      {1, 65536 + 5, TCurveBufferCheck::kTooManyRecords},
      {3, 1, TCurveBufferCheck::kBadCount},
      {5, 1, TCurveBufferCheck::kBadCount},
      {6, 1, TCurveBufferCheck::kBadCount},
      {7, 1, TCurveBufferCheck::kBadCount},
      {0, 1, TCurveBufferCheck::kBadCount},
      {9, 1, TCurveBufferCheck::kBadCount},
      {2, 1, TCurveBufferCheck::kAccepted},
      {4, 10922, TCurveBufferCheck::kAccepted},
  };
  for (const CheckCase& c : cases) {
    // The trace names the failing pair, since every case shares one EXPECT.
    SCOPED_TRACE(testing::Message() << c.count << " buffers, " << c.records << " records");
    EXPECT_EQ(morvell::CheckCurveBuffers(c.count, c.records), c.result);
  }
}

TEST(CurveBuffers, CommandLayouts) {
  uint8_t p[9];
  // The count goes in byte 0 and 0x1234 goes little-endian into bytes 1 and 2; bytes 3..8 stay
  // zero.
  morvell::BuildCurveBuffersWrite(4, 0x1234, p);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 9), (std::vector<uint8_t>{4, 0x34, 0x12, 0, 0, 0, 0, 0, 0}));
  // Bytes 3..9 are filler that the parse ignores. 0x1555 is 5461, the capacity for 8 buffers.
  const uint8_t answer[10] = {8, 0x55, 0x15, 9, 9, 9, 9, 9, 9, 9};
  const morvell::TCurveBuffers read = morvell::ParseCurveBuffersAnswer(answer);
  EXPECT_EQ(read.count, 8);
  EXPECT_EQ(read.recordsAfterFault, 0x1555);
}

}  // namespace
