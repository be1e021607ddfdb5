// The temperature converter's rules: the list lines of both reads (the
// identifier's order, rounding, a silent sensor), the setpoint edits and
// block, and the calibration fields.
#include "temperaturelines.h"

#include <gtest/gtest.h>

namespace morvell::rk3758 {
namespace {

// Builds one 10-byte addressed record with the fixed identifier 28 10 A2 5C 07 00 80, the raw word
// low byte first.
std::vector<uint8_t> Record(uint16_t raw, bool answered) {
  return {static_cast<uint8_t>(raw & 0xFF), static_cast<uint8_t>(raw >> 8), 0x28, 0x10, 0xA2, 0x5C, 0x07, 0x00, 0x80,
          static_cast<uint8_t>(answered ? 1 : 0)};
}

TEST(Rk3758Rules, AddressedLines) {
  auto answer = Record(0x0191, true);
  // -52 as a 16-bit word is 0xFFCC; -52/16 = -3.25, and this sensor did not answer.
  const auto second = Record(static_cast<uint16_t>(-52), false);  // -3.25
  answer.insert(answer.end(), second.begin(), second.end());
  const auto readings = AddressedReadings(answer, 2);
  ASSERT_EQ(readings.size(), 2u);
  // The reversed identifier reads from the record's byte 8 back to byte 2: 80 00 07 5C A2 10 28.
  struct Case {
    int index;
    bool rounded, reversed;
    const char* line;
  } cases[] = {
      {0, false, true, "01;8000075CA21028;25.0625;OK"},
      {0, false, false, "01;2810A25C070080;25.0625;OK"},
      {0, true, true, "01;8000075CA21028;25.1;OK"},
      {1, false, true, "02;8000075CA21028;-3.2500;ERR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SensorLine(c.index + 1, readings[static_cast<size_t>(c.index)], c.rounded, c.reversed), c.line);
  }
  // Three sensors need 30 bytes, but the answer has 20.
  EXPECT_TRUE(AddressedReadings(answer, 3).empty()) << "an answer too short for the count";
}

TEST(Rk3758Rules, PlainLines) {
  // 0x0158 = 344, and 344/16 = 21.5; the bits byte 0x05 leaves bit 1 clear, so sensor 2 is ERR.
  const std::vector<uint8_t> answer{0x91, 0x01, 0x58, 0x01, 0x05};  // 25.0625, 21.5; sensor 2 silent
  const auto readings = PlainReadings(answer, 2);
  ASSERT_EQ(readings.size(), 2u);
  // Rounding has no effect on a plain line.
  EXPECT_EQ(SensorLine(1, readings[0], true, true), "01; ;25.0625;OK");
  EXPECT_EQ(SensorLine(2, readings[1], false, true), "02; ;21.5000;ERR");
}

TEST(Rk3758Rules, SetpointEditsAndBlock) {
  EXPECT_EQ(UpperLimit(3000), 2047.9375);
  EXPECT_EQ(LowerLimit(3000), -2047.9375);
  EXPECT_EQ(UpperLimit(-3000), 2047.9375);
  EXPECT_EQ(LowerLimit(-3000), -2047.9375);
  // 25.03 × 16 = 400.48 rounds to 400, that is 25.0; -1.1 × 16 = -17.6 rounds to -18, that is
  // -1.125.
  EXPECT_EQ(UpperLimit(25.03), 25.0);   // to 1/16 as typed
  EXPECT_EQ(LowerLimit(-1.1), -1.125);
  const auto block = LimitsBlock(25.0625, -1.5, 3);
  ASSERT_TRUE(block);
  // -1.5 × 16 = -24 is 0xFFE8, sent as E8 FF; sensor 3 goes as 2.
  EXPECT_EQ(*block, (std::array<uint8_t, 9>{0x91, 0x01, 0xE8, 0xFF, 2, 0, 0, 0, 0}));
  // Sensor 0 is outside 1..256.
  EXPECT_FALSE(LimitsBlock(1, 0, 0));
  const TLimits read = LimitsOf({0x91, 0x01, 0xE8, 0xFF, 2});
  EXPECT_EQ(read.upper, 25.0625);
  EXPECT_EQ(read.lower, -1.5);
  EXPECT_EQ(read.sensor, 3);
}

TEST(Rk3758Rules, CalibrationFieldsAreBounded) {
  // 20.03 × 16 = 320.48 rounds to 320.
  EXPECT_EQ(RoundedSixteenth(20.03), 20.0);
  EXPECT_EQ(CalibrationValue(25.0625), 401);
  EXPECT_EQ(CalibrationValue(-2048), -32768);
  EXPECT_FALSE(CalibrationValue(2048));
  EXPECT_EQ(PwmValue(1234.9), 1234);
  EXPECT_FALSE(PwmValue(65536));
  EXPECT_FALSE(PwmValue(-1));
}

}  // namespace
}  // namespace morvell::rk3758
