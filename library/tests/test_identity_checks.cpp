// Model checks, the long-serial rule, the scale divisor and the setpoint shape.
#include <gtest/gtest.h>

#include <vector>

#include "io4710.h"

namespace {

// Builds an identity record with only the four fields the checks read; value-initialization zeroes
// every other field, so no check can be swayed by leftover bytes.
TSensorType record(uint16_t model, uint8_t variant, uint8_t version, uint8_t inputType = 0) {
  TSensorType r{};
  r.model = model;
  r.variant = variant;
  r.version = version;
  r.inputType = inputType;
  return r;
}

using Check = int32_t (*)(const TSensorType*, int32_t);

// One table row: the check under test, the record it is given, the version argument passed with
// it, and the expected 1 or 0.
struct CheckCase {
  const char* name;
  Check check;
  TSensorType identity;
  int32_t version;
  int32_t want;
};

// Each check is probed at its edge. For example, Is4710Model03 with record version 5 and argument
// 5 gives 1, and record version 4 gives 0. The rows show that 04 and 06 accept any model code and
// 05 also matches on 0x0517, while 17 and 18 need 0x4710. Is4710Model17LowVer is the mirror of the
// 17 check: it matches below the limit and not at it.
TEST(ModelChecks, Boundaries) {
  const std::vector<CheckCase> cases = {
      {"03 at minimum", Is4710Model03, record(0x4710, 0x03, 5), 5, 1},
      {"03 below minimum", Is4710Model03, record(0x4710, 0x03, 4), 5, 0},
      {"03 other variant", Is4710Model03, record(0x4710, 0x04, 9), 0, 0},
      {"04 any model code", Is4710Model04, record(0x1234, 0x04, 0), 0, 1},
      {"05 on a 0517 device", Is4710Model05, record(0x0517, 0x05, 20), 20, 1},
      {"05 below minimum", Is4710Model05, record(0x4710, 0x05, 19), 20, 0},
      {"06 any model code", Is4710Model06, record(0x0517, 0x06, 0), 0, 1},
      {"17 from 10", Is4710Model17Ver10, record(0x4710, 0x17, 10), 10, 1},
      {"17 below 10", Is4710Model17Ver10, record(0x4710, 0x17, 9), 10, 0},
      {"17 needs model 4710", Is4710Model17Ver10, record(0x0517, 0x17, 30), 10, 0},
      {"17 low version below limit", Is4710Model17LowVer, record(0x4710, 0x17, 9), 10, 1},
      {"17 low version at limit", Is4710Model17LowVer, record(0x4710, 0x17, 10), 10, 0},
      {"17 low version needs model 4710", Is4710Model17LowVer, record(0x0517, 0x17, 1), 10, 0},
      {"18", Is4710Model18, record(0x4710, 0x18, 0), 0, 1},
      {"18 needs model 4710", Is4710Model18, record(0x0517, 0x18, 3), 0, 0},
      {"20 at minimum", Is4710Model20, record(0x4710, 0x20, 7), 7, 1},
      {"20 below minimum", Is4710Model20, record(0x4710, 0x20, 6), 7, 0},
      {"517", Is517Model, record(0x0517, 0x21, 1), 1, 1},
      {"517 needs variant 21", Is517Model, record(0x0517, 0x20, 1), 0, 0},
      {"517 needs model 0517", Is517Model, record(0x4710, 0x21, 1), 0, 0},
  };
  // The streamed name labels any failing row, so one loop can report each case separately.
  for (const CheckCase& c : cases) EXPECT_EQ(c.check(&c.identity, c.version), c.want) << c.name;
}

// A null record is no match for the checks, while the scale divisor falls back to 1.
TEST(ModelChecks, NullRecordIsNoMatch) {
  EXPECT_EQ(Is4710Model03(nullptr, 0), 0);
  EXPECT_EQ(Is517Model(nullptr, 0), 0);
  EXPECT_EQ(IsLongSerial(nullptr), 0);
  EXPECT_EQ(ipcGetKpp1(nullptr), 1);
}

// Variants 0x18 and 0x06 on 0x4710, and 0x05 and 0x21 on 0x0517, give a long serial at any
// version. Variants 0x17 and 0x04 need version 22 or more; 21 gives 0. Variants 0x03 and 0x20 give
// 0 even at version 99, and 0x18 on model 0x0517 gives 0.
TEST(ModelChecks, LongSerial) {
  struct Case {
    TSensorType identity;
    int32_t want;
  };
  const std::vector<Case> cases = {
      {record(0x4710, 0x18, 0), 1}, {record(0x4710, 0x06, 0), 1}, {record(0x0517, 0x05, 0), 1},
      {record(0x0517, 0x21, 0), 1}, {record(0x4710, 0x17, 22), 1}, {record(0x4710, 0x17, 21), 0},
      {record(0x4710, 0x04, 22), 1}, {record(0x4710, 0x04, 21), 0}, {record(0x4710, 0x03, 99), 0},
      {record(0x4710, 0x20, 99), 0}, {record(0x0517, 0x18, 0), 0},
  };
  // The failure message prints the model in hex and then switches the stream back to decimal for
  // the variant and version.
  for (const Case& c : cases)
    EXPECT_EQ(IsLongSerial(&c.identity), c.want)
        << std::hex << c.identity.model << " " << int{c.identity.variant} << " " << std::dec << int{c.identity.version};
}

// For variant 0x17 the divisor halves as the input type rises: 1→16, 2→8, 3→4, 4→2, 5→1. The type
// 2 row at version 40 shows the version does not shift this. Variants 0x04 and 0x18 give 1 even
// with input type 1.
TEST(ModelChecks, ScaleDivisor) {
  const std::vector<std::pair<TSensorType, int32_t>> cases = {
      {record(0x4710, 0x17, 1, 1), 16}, {record(0x4710, 0x17, 40, 2), 8}, {record(0x4710, 0x17, 1, 3), 4},
      {record(0x4710, 0x17, 1, 4), 2},  {record(0x4710, 0x17, 1, 5), 1},  {record(0x4710, 0x04, 1, 1), 1},
      {record(0x4710, 0x18, 1, 1), 1},
  };
  for (const auto& [identity, want] : cases) EXPECT_EQ(ipcGetKpp1(&identity), want) << int{identity.inputType};
}

// Variant 0x03 gives setpoint type 1, variants 0x04 and 0x17 give type 3, and 0x05 and 0x18 have
// no setpoints (type 0).
TEST(SetpointShape, TypeCountAndSize) {
  EXPECT_EQ(xStatusTypeFromSensorModel(0x03), 1);
  EXPECT_EQ(xStatusTypeFromSensorModel(0x04), 3);
  EXPECT_EQ(xStatusTypeFromSensorModel(0x17), 3);
  EXPECT_EQ(xStatusTypeFromSensorModel(0x05), 0);
  EXPECT_EQ(xStatusTypeFromSensorModel(0x18), 0);
  // Indexes 0 and 4 lie outside the valid types 1..3, so both count and size are 0 there.
  const int counts[] = {0, 10, 13, 15, 0};
  const int sizes[] = {0, 23, 30, 46, 0};
  for (int type = 0; type <= 4; ++type) {
    EXPECT_EQ(xStatusCountFromType(type), counts[type]) << type;
    EXPECT_EQ(xStatusSizeFromType(type), sizes[type]) << type;
  }
}

// Parts 1..9 are 2 bytes and parts 10..13 are 3 bytes. Type 1 switches to 3 bytes from part 8, and
// type 3 adds two 8-byte parts, 14 and 15. Numbers past the count, or below 1, give 0.
TEST(SetpointShape, PartSizesAddUpToTheBlock) {
  struct Boundary {
    int type, number, size;
  };
  const std::vector<Boundary> boundaries = {
      {1, 0, 0}, {1, 1, 2},  {1, 7, 2},  {1, 8, 3},  {1, 10, 3}, {1, 11, 0}, {2, 9, 2},  {2, 10, 3},
      {2, 13, 3}, {2, 14, 0}, {3, 9, 2},  {3, 10, 3}, {3, 13, 3}, {3, 14, 8}, {3, 15, 8}, {3, 16, 0},
      {0, 1, 0}, {4, 1, 0},  {3, -1, 0},
  };
  for (const Boundary& b : boundaries)
    EXPECT_EQ(xStatusSizeFromNumber(b.type, b.number), b.size) << b.type << "/" << b.number;
  // Sums each type's parts against its block size: 7·2+3·3=23, 9·2+4·3=30 and 9·2+4·3+2·8=46.
  for (int type = 1; type <= 3; ++type) {
    int total = 0;
    for (int n = 1; n <= xStatusCountFromType(type); ++n) total += xStatusSizeFromNumber(type, n);
    EXPECT_EQ(total, xStatusSizeFromType(type)) << type;
  }
}

}  // namespace
