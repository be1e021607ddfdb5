// Module operations: analog output codes, the status reset by type, the
// RK3742 data record, display text, and the answers decoded by the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

class Modules : public FakeLineTest {
 protected:
  // Returns the nine parameter bytes (7 to 15) of the last written frame. Call it only after a
  // write, since back() on an empty list has no element.
  Bytes lastParams() {
    const Bytes w = log.writes().back();
    return Bytes(w.begin() + 7, w.begin() + 16);
  }
};

// A code is value / full scale × 65535, cut toward zero. Range 2 with 4.0 gives 4/20 × 65535 =
// 13107. Range 0 with 0.001 gives 6.55, which becomes 6. Half of any full scale gives 32767.5,
// which becomes 32767. Ranges outside 0 to 3, such as 7 or −1, use a full scale of 5.
TEST(ModuleDac, CodesOfEachRangeBothWays) {
  struct Case {
    int32_t range;
    double value;
    int32_t code;
  } cases[] = {
      {0, 5.0, 32767},  {1, 8.0, 32767},    {2, 10.0, 32767},   {3, 12.0, 32767},
      {7, 2.5, 32767},  {-1, 5.0, 65535},   {2, 20.0, 65535},   {0, 0.0, 0},
      {0, 0.001, 6},    {2, 4.0, 13107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range << " value " << c.value);
    EXPECT_EQ(rkGetDACValue(c.range, c.value), c.code);
  }
  // Decoding goes the other way: code 65535 gives exactly the full scale, code 0 gives 0, and code
  // 32767 lands within one step of half.
  const std::pair<int32_t, double> scales[] = {{0, 10}, {1, 16}, {2, 20}, {3, 24}, {4, 5}, {7, 5}, {-3, 5}};
  for (const auto& [range, scale] : scales) {
    SCOPED_TRACE(range);
    EXPECT_EQ(rkGetRealValue(range, 0), 0.0);
    EXPECT_DOUBLE_EQ(rkGetRealValue(range, 65535), scale);
    EXPECT_NEAR(rkGetRealValue(range, 32767), scale / 2, scale / 65535);
  }
}

TEST(ModuleDac, ValuesBeyondTheRangeAreClampedNotWrapped) {
  // 25 mA on the 20 mA range would be 81918, 16382 once in 16 bits.
  EXPECT_EQ(rkGetDACValue(2, 25.0), 65535);
  EXPECT_EQ(rkGetDACValue(0, 1e9), 65535);
  EXPECT_EQ(rkGetDACValue(0, -1.0), 0);
  EXPECT_EQ(rkGetDACValue(3, -1e9), 0);
  // NaN becomes 0.
  EXPECT_EQ(rkGetDACValue(0, std::nan("")), 0);
}

TEST_F(Modules, StatusResetReadsTheDataCommandOfTheType) {
  const std::pair<int32_t, int> table[] = {
      {IO_RK3741, 81}, {IO_RK3742, 98}, {IO_RK3747, 115}, {IO_RK3750, 117}, {IO_RK3760, 101}};
  for (const auto& [type, command] : table) {
    SCOPED_TRACE(type);
    log.clear();
    // usoResetStatus hands back answer byte 8 (0x42 here) as the status. The last parameter byte
    // of its read request is 1.
    transport->feed(makeResponse(9, {1, 2, 3, 4, 5, 6, 7, 8, 0x42, 0x99}));
    uint8_t status = 0;
    ASSERT_EQ(usoResetStatus(handle, 9, type, &status), 1);
    EXPECT_EQ(log.summary(), "W" + std::to_string(command) + " S35 S35");
    EXPECT_EQ(lastParams(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(status, 0x42);
  }
  transport->feed(makeResponse(9, Bytes(10, 0)));
  EXPECT_EQ(usoResetStatus(handle, 9, IO_RK3741, nullptr), 1);
  // Types without a data command here, and unknown types, return 0 without writing anything.
  for (int32_t type : {IO_RK3751, IO_RK3758, IO_RK3744, 0x4710, 0}) {
    SCOPED_TRACE(type);
    log.clear();
    EXPECT_EQ(usoResetStatus(handle, 9, type, nullptr), 0);
    EXPECT_TRUE(log.writes().empty());
  }
}

TEST_F(Modules, InputRecordWhenTheCountersDoNotAnswer) {
  Bytes inputs = {0x0F, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x80};
  transport->feed(makeResponse(3, inputs));
  TRK3742Data record;
  // Filled with 0xEE so that any fields the call leaves unset stand out.
  std::memset(&record, 0xEE, sizeof record);
  EXPECT_EQ(rk3742GetData(handle, 3, &record), 0);
  EXPECT_EQ(record.status, IO_RK3742_NO_COUNTERS);
  EXPECT_EQ(Bytes(record.inputs, record.inputs + 10), inputs);
  EXPECT_EQ(log.summary(), "W98 S35 S35 W96 S35 S35");

  log.clear();
  // Nothing is fed this time, so the inputs read fails first.
  EXPECT_EQ(rk3742GetData(handle, 3, &record), 0);
  EXPECT_EQ(record.status, IO_RK3742_NO_INPUTS);
  EXPECT_EQ(log.summary(), "W98 S35 S35") << "no counter read after the inputs failed";

  Bytes counters(16);
  for (int i = 0; i < 16; ++i) counters[i] = static_cast<uint8_t>(0x10 + i);
  // Fed in the order the reads happen: inputs (98), then counters (96).
  transport->feed(makeResponse(3, inputs));
  transport->feed(makeResponse(3, counters));
  EXPECT_EQ(rk3742GetData(handle, 3, &record), 1);
  EXPECT_EQ(record.status, IO_RK3742_READ_BOTH);
  EXPECT_EQ(Bytes(record.counters, record.counters + 16), counters);
}

TEST_F(Modules, DisplayTextIsCutToEightCharactersInTheCallersBuffer) {
  struct Case {
    const char* text;
    const char* left;  // what the caller's buffer holds afterwards
    Bytes wire;        // parameter bytes 1..8
  } cases[] = {
      {"ABCDEFGHIJ", "ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
      {"12.34", "12.34", {'1', '2', '.', '3', '4', 0, 0, 0}},
      {"", "", {0, 0, 0, 0, 0, 0, 0, 0}},
      // Cyrillic goes out in Windows-1251, one byte a character; the cut falls
      // after the eighth character, not the eighth byte.
      {"ПРИВЕТ, мир", "ПРИВЕТ, ", {0xCF, 0xD0, 0xC8, 0xC2, 0xC5, 0xD2, ',', ' '}},
      {"Ёё№", "Ёё№", {0xA8, 0xB8, 0xB9, 0, 0, 0, 0, 0}},
      {"日本", "日本", {'?', '?', 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    char buffer[64];
    std::strcpy(buffer, c.text);
    ASSERT_EQ(rkSet3751Text(handle, 4, 1, buffer), 1);
    // Text with characters outside the code page, like the last case, stays unchanged in the
    // buffer while '?' goes out on the wire.
    EXPECT_STREQ(buffer, c.left);
    // Parameter byte 0 is the display line (1 here). It is followed by the eight text bytes,
    // zero-padded when the text is shorter.
    Bytes expected = {1};
    expected.insert(expected.end(), c.wire.begin(), c.wire.end());
    EXPECT_EQ(lastParams(), expected);
    EXPECT_EQ(log.writes().back()[6], 130);
  }
}

// The first word goes out low byte first in parameters 0 and 1. If the low 16 bits of the second
// word are zero, command 113 is sent without that word, so 0x10000 counts as 0. Otherwise command
// 114 carries those 16 bits in parameters 2 and 3; for example, 0x10001 goes out as {1, 0}.
TEST_F(Modules, AnalogOutputCommandByTheLow16BitsOfTheSecondWord) {
  struct Case {
    int32_t b, c;
    int command;
    Bytes params;
  } cases[] = {
      {5, 0x10000, 113, {5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {5, 0, 113, {5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {5, 0x10001, 114, {5, 0, 1, 0, 0, 0, 0, 0, 0}},
      {0xFFFF, 0xFFFF, 114, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.b << ", " << c.c);
    log.clear();
    ASSERT_EQ(rk3747Activate(handle, 2, c.b, c.c), 1);
    EXPECT_EQ(log.writes().back()[6], c.command);
    EXPECT_EQ(lastParams(), c.params);
  }
}

TEST_F(Modules, DiscreteOutputOperationsOutsideTheirRangeAreRefused) {
  const uint8_t value = 0x05;
  // 256 is refused too, so the operation is not cut to a byte before the range check.
  for (int32_t operation : {-1, 5, 255, 256}) {
    SCOPED_TRACE(operation);
    errClear();
    EXPECT_EQ(rkSetDOut(handle, 3, operation, &value), 0);
    EXPECT_EQ(errGetLastError(), 6);
  }
  EXPECT_TRUE(log.writes().empty());
  for (int32_t operation = IO_DOUT_SET; operation <= IO_DOUT_NOT; ++operation) {
    ASSERT_EQ(rkSetDOut(handle, 3, operation, &value), 1);
    // Parameter 0 is the operation and parameter 1 is the output value.
    EXPECT_EQ(lastParams()[0], operation);
    EXPECT_EQ(lastParams()[1], value);
  }
}

TEST_F(Modules, AnswersTheLibraryDecodes) {
  // Address from the data bytes (not from the header, as the transducer's read does).
  transport->feed(makeResponse(0x21, {0x34, 0x12}));
  uint16_t address = 0;
  // The request names 0xFF and the frame header names 0x21, yet the result is 0x1234, taken from
  // data bytes {0x34, 0x12}.
  ASSERT_EQ(rkGetAddress(handle, 0xFF, &address), 1);
  EXPECT_EQ(address, 0x1234);
  // Number of positions and direction: bytes 1 and 4 of the position data.
  transport->feed(makeResponse(6, {3, 24, 7, 4, 1, 0, 0, 0, 0, 0}));
  uint8_t count = 0, direction = 0;
  ASSERT_EQ(rkGetCountPosition(handle, 6, &count, &direction), 1);
  EXPECT_EQ(count, 24);
  EXPECT_EQ(direction, 1);
  // With no answer fed, this second read fails.
  EXPECT_EQ(rkGetCountPosition(handle, 6, &count, &direction), 0);
}

}  // namespace
