// The stand request's bytes and the echo check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "production/workplace/standrequest.h"

namespace morvell {
namespace {

// Rebuilds a double from eight little-endian bytes: the loop runs from byte 7 down, so byte at+7
// ends up most significant.
double DoubleAt(const TStandBytes& b, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + static_cast<size_t>(i)];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(StandRequest, LayoutOfARangeRequest) {
  TStandRequest r = StandRequestFor(1.0);
  r.stop = 1;
  const TStandBytes b = PackStandRequest(r);
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(DoubleAt(b, p * 8), 1.0);
    EXPECT_EQ(DoubleAt(b, 24 + p * 8), 60.0);
  }
  EXPECT_EQ(DoubleAt(b, 48), 50.0);
  EXPECT_EQ(DoubleAt(b, 56), 0.0);
  // A stop flag of 1 shows up as 1 at byte 64 and 0 at byte 65, little-endian.
  EXPECT_EQ(b[64], 1);
  EXPECT_EQ(b[65], 0);
}

TEST(StandRequest, OneUlpInAnyComparedDoubleMakesTheEchoInvalidTheStopFlagIsNotCompared) {
  const TStandBytes request = PackStandRequest(StandRequestFor(5.0));
  EXPECT_TRUE(IsValidStandEcho(request, request));
  for (size_t at : kComparedDoubles) {
    TStandBytes answer = request;
    // Flipping bit 0 of the lowest byte changes the double by one unit in the last place.
    answer[at] ^= 0x01;  // the lowest mantissa bit: one unit in the last place
    EXPECT_FALSE(IsValidStandEcho(request, answer)) << "double at " << at;
    answer = request;
    // Stepping toward 1e9 also covers the 0.0 at offset 56, which becomes the smallest subnormal
    // and so still differs.
    const double changed = std::nextafter(DoubleAt(request, at), 1e9);
    uint64_t bits;
    std::memcpy(&bits, &changed, sizeof bits);
    for (size_t i = 0; i < 8; ++i) answer[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    EXPECT_FALSE(IsValidStandEcho(request, answer)) << "double at " << at;
  }
  TStandBytes stopped = request;
  stopped[64] = 1;
  // A changed stop flag alone leaves the echo valid.
  EXPECT_TRUE(IsValidStandEcho(request, stopped));
}

}  // namespace
}  // namespace morvell
