// The data mask: block sizes plain, by model and decoded, and the single-block check.
#include <gtest/gtest.h>

#include <vector>

#include "io4710.h"

namespace {

// Builds an identity with only model, variant and version set.
TSensorType device(uint16_t model, uint8_t variant, uint8_t version) {
  TSensorType r{};
  r.model = model;
  r.variant = variant;
  r.version = version;
  return r;
}

// Raw and decoded sizes differ per block. 0x3F is six blocks of 8 raw and 32 decoded bytes.
// 0x80000 has no raw bytes yet decodes to 8. 0x2000 and 0x800 travel but decode to nothing.
// 0xFFFFF sums every block, and bits from 0x100000 up count nothing.
TEST(DataMask, PlainAndDecodedSizes) {
  struct Case {
    uint32_t mask;
    int32_t raw, decoded;
  };
  const std::vector<Case> cases = {
      {0x3F, 48, 192},   {0x1C0, 78, 162}, {0x80000, 0, 8},  {0x2000, 4, 0},   {0x400, 4, 16},
      {0x200, 2, 8},     {0x8000, 10, 40}, {0x10000, 10, 40}, {0x1000, 0, 0},  {0x800, 2, 0},
      {0xFFFFF, 170, 466}, {0, 0, 0},      {0x100000, 0, 0}, {0xFFF00000, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(datGetDataSize(c.mask), c.raw) << std::hex << c.mask;
    EXPECT_EQ(datGetRealDataSize(c.mask), c.decoded) << std::hex << c.mask;
  }
}

// The timestamp grows to 5 bytes for variant 18, for variant 05 from version 20, and for model
// 0517. Min/max grows to 6 for those, for variant 05 at any version, and for variant 17 from
// version 23.
TEST(DataMask, RawSizeByModel) {
  struct Case {
    const char* name;
    TSensorType identity;
    int32_t timestamp;  // mask 0x400
    int32_t minMax;     // mask 0x2000
  };
  const std::vector<Case> cases = {
      {"variant 18", device(0x4710, 0x18, 0), 5, 6},
      {"variant 05 version 20", device(0x4710, 0x05, 20), 5, 6},
      {"variant 05 version 19", device(0x4710, 0x05, 19), 4, 6},
      {"model 0517", device(0x0517, 0x21, 0), 5, 6},
      {"variant 17 version 23", device(0x4710, 0x17, 23), 4, 6},
      {"variant 17 version 22", device(0x4710, 0x17, 22), 4, 4},
      {"variant 04", device(0x4710, 0x04, 40), 4, 4},
      {"variant 03", device(0x4710, 0x03, 9), 4, 4},
      {"variant 06", device(0x4710, 0x06, 9), 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_datGetDataSize(0x400, &c.identity), c.timestamp);
    EXPECT_EQ(_datGetDataSize(0x2000, &c.identity), c.minMax);
    EXPECT_EQ(_datGetDataSize(0x80000, &c.identity), 8);
    EXPECT_EQ(_datGetDataSize(0x3F, &c.identity), 48);
    EXPECT_EQ(_datGetDataSize(0x82400, &c.identity), c.timestamp + c.minMax + 8);
  }
  // Without an identity the plain sizes apply: 4 + 4.
  EXPECT_EQ(_datGetDataSize(0x2400, nullptr), 8);
}

// The check returns 1 only when exactly one block bit below 0x100000 is set. Two bits, no bit, or
// any higher bit give 0.
TEST(DataMask, SingleBlockCheck) {
  struct Case {
    uint32_t mask;
    int32_t single;
  };
  const std::vector<Case> cases = {{0x1, 1},        {0x80, 1},       {0x1000, 1},    {0x80000, 1}, {0x180, 0},
                                   {0x100000, 0},   {0x0, 0},        {0x80001, 0},   {0x80000000, 0},
                                   {0x100001, 0}};
  for (const Case& c : cases) EXPECT_EQ(datCheckDataMask(c.mask), c.single) << std::hex << c.mask;
}

}  // namespace
