// The module windows' rules without a line: status lamps, the analog output
// conversions, the sensor display, the segment layout, the firmware gates,
// the counter test texts and the combo frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analogoutput.h"
#include "comboframe.h"
#include "countertest.h"
#include "io4710/frames.h"
#include "segmentfont.h"
#include "sensordisplay.h"
#include "statuslamps.h"

namespace morvell::modules {
namespace {

// Each case tries the bit alone and every other bit without it, so the lamp must depend only on
// its own bit.
TEST(StatusLamps, SetBitsTakeTheirLookAndClearBitsAreOff) {
  struct Case {
    TStatusOwner owner;
    int bit;
    int lookWhenSet;
  } cases[] = {
      {TStatusOwner::Rk3742, 0, kLookNotice}, {TStatusOwner::Rk3742, 7, kLookError},
      {TStatusOwner::Rk3747, 0, kLookNotice}, {TStatusOwner::Rk3747, 6, kLookError},
      {TStatusOwner::Rk3741, 0, kLookNotice}, {TStatusOwner::Rk3741, 3, kLookError},
      {TStatusOwner::Rk3741, 7, kLookNotice}, {TStatusOwner::Plk36, 6, kLookError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    // The casts keep only the low 8 bits, so ~(1 << 7) becomes 0x7F.
    EXPECT_EQ(StatusLook(c.owner, static_cast<uint8_t>(1u << c.bit), c.bit), c.lookWhenSet);
    EXPECT_EQ(StatusLook(c.owner, static_cast<uint8_t>(~(1u << c.bit)), c.bit), kLookOff);
  }
}

// Rk3741 bits 4..6 and Plk36 bit 7 have null labels; bit 8 is refused before any table lookup.
TEST(StatusLamps, BitsAWindowDoesNotShowHaveNoLamp) {
  for (int bit : {4, 5, 6}) EXPECT_FALSE(StatusLook(TStatusOwner::Rk3741, 0xFF, bit).has_value());
  EXPECT_FALSE(StatusLook(TStatusOwner::Plk36, 0xFF, 7).has_value());
  EXPECT_FALSE(StatusLook(TStatusOwner::Rk3742, 0xFF, 8).has_value());
  // The labels differ between windows by a blank or a letter; the table keeps them apart.
  EXPECT_STREQ(StatusTable(TStatusOwner::Rk3742)[1].label, "Ошибка  r/w флэш");
  EXPECT_STREQ(StatusTable(TStatusOwner::Rk3741)[1].label, "Ошибка r/w флэш");
}

// Full scale gives 65535 and half gives 32767; a fraction above half scale (5000.9) does not raise
// the code; negative values and values above full scale give no code.
TEST(AnalogOutput, OutputCodesAndRefusals) {
  struct Case {
    double value;
    int mode;
    std::optional<uint16_t> code;
  } cases[] = {
      {5000, kModeVoltage, 32767}, {5000.9, kModeVoltage, 32767}, {0, kModeVoltage, 0},
      {10000, kModeVoltage, 65535}, {15000, kModeVoltage, std::nullopt}, {10001, kModeVoltage, std::nullopt},
      {-1, kModeVoltage, std::nullopt}, {20000, kMode0to20, 65535}, {24000, kMode0to24, 65535},
      {16001, kMode4to20, std::nullopt}, {5000, 9, 32767},  // an unknown mode counts as 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OutputCode(c.value, c.mode), c.code);
  }
}

TEST(AnalogOutput, LevelModeAndUnitTexts) {
  // The expected 4999.924 matches 32767 × 10000 / 65535 = 4999.9237 to three places.
  EXPECT_EQ(LevelText(32767, kModeVoltage), "4999.924");
  EXPECT_EQ(LevelText(0, kModeVoltage), "0.000");
  EXPECT_EQ(LevelText(65535, kMode0to24), "24000.000");
  EXPECT_EQ(DacModeName(kMode4to20), "4-20mA");
  // A mode without a name gives an empty text.
  EXPECT_EQ(DacModeName(7), "");
  EXPECT_EQ(UnitName(kModeVoltage), "Вольт");
  EXPECT_EQ(UnitName(kMode0to20), "Миллиампер");
  EXPECT_EQ(FullScale(5), 10);
}

// Lays out the answer as ShowSensorData reads it: the range, the value low byte then high byte,
// the stage, then extra as four little-endian bytes; for example, value 980 = 0x03D4 becomes D4,
// 03.
std::array<uint8_t, 8> Answer(uint8_t range, uint16_t value, uint8_t stage, uint32_t extra = 0) {
  return {range, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), stage,
          static_cast<uint8_t>(extra), static_cast<uint8_t>(extra >> 8), static_cast<uint8_t>(extra >> 16),
          static_cast<uint8_t>(extra >> 24)};
}

// Each expected text is traced through the mode formulas: 500 gives 50 Hz in both frequency
// ranges, and 980 gives 1 A or 5 A depending on the chosen current range.
TEST(SensorDisplay, ValuesByModeAndRange) {
  struct Case {
    TSensorMode mode;
    uint8_t range;
    uint16_t v;
    TCurrentRange current;
    const char* value;
  } cases[] = {
      {TSensorMode::Frequency, 0, 500, TCurrentRange::UpTo1A, "50.000"},
      {TSensorMode::Frequency, 1, 500, TCurrentRange::UpTo1A, "50.000"},
      {TSensorMode::Voltage, 0, 980, TCurrentRange::UpTo1A, "125.000"},
      {TSensorMode::Voltage, 1, 0, TCurrentRange::UpTo1A, "75.000"},
      {TSensorMode::Current, 0, 980, TCurrentRange::UpTo1A, "1.000"},
      {TSensorMode::Current, 0, 980, TCurrentRange::UpTo5A, "5.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ShowSensorData(c.mode, Answer(c.range, c.v, 0), c.current).value, c.value);
  }
}

TEST(SensorDisplay, UnknownCodesAreNotUnderstood) {
  const std::string no = "Не понял!";
  // Range code 2 and stage 2 are both unknown to the frequency sensor, and that mode fills no
  // extra text.
  const auto f = ShowSensorData(TSensorMode::Frequency, Answer(2, 0, 2), TCurrentRange::UpTo1A);
  EXPECT_EQ(f.range, no);
  EXPECT_EQ(f.stage, no);  // stage 2 is known only to the current sensor
  EXPECT_EQ(f.extra, "");
  // Range code 1 gives an empty range text; the four extra bytes print most significant first.
  const auto c = ShowSensorData(TSensorMode::Current, Answer(1, 0, 2, 0x12345678), TCurrentRange::UpTo1A);
  EXPECT_EQ(c.range, "");
  EXPECT_EQ(c.stage, "Установка 0");
  EXPECT_EQ(c.extra, "12345678");
  // The voltage mode shows only the first two extra bytes, so 0xBEEF prints in full.
  const auto v = ShowSensorData(TSensorMode::Voltage, Answer(0, 0, 1, 0xBEEF), TCurrentRange::UpTo1A);
  EXPECT_EQ(v.range, "0-125V");
  EXPECT_EQ(v.stage, "Конец");
  EXPECT_EQ(v.extra, "BEEF");
  // The range name comes from the caller's choice, not from the answer's range code 0.
  EXPECT_EQ(ShowSensorData(TSensorMode::Current, Answer(0, 0, 0), TCurrentRange::UpTo5A).range, "Ток 0-5А");
  EXPECT_EQ(SensorModeTexts(0), nullptr);
  EXPECT_EQ(SensorModeTexts(1)->expectedType, 0x3794);
  EXPECT_EQ(SensorModeTexts(3)->expectedType, 0x3795);
}

TEST(SegmentFont, TellingRowsAndLookalikes) {
  // 0x00FF lights bits 0..7, the outer ring, shared by zero, Latin O and Cyrillic О in both cases.
  EXPECT_EQ(SegmentMask('0'), 0x00FF);
  EXPECT_EQ(SegmentMask('O'), 0x00FF);
  EXPECT_EQ(SegmentMask(0xCE), 0x00FF);  // Cyrillic О
  EXPECT_EQ(SegmentMask(0xEE), 0x00FF);  // о, upper-cased first
  // 0x040C is bits 2, 3 and 10: the right side plus the upper-right diagonal.
  EXPECT_EQ(SegmentMask('1'), 0x040C);
  // 0x88FF is the outer ring plus bits 11 and 15, the two middle bars; '-' is those two bars
  // alone.
  EXPECT_EQ(SegmentMask('8'), 0x88FF);
  EXPECT_EQ(SegmentMask('-'), 0x8800);
  // 0x0030 is bits 4 and 5, the two bottom halves.
  EXPECT_EQ(SegmentMask('_'), 0x0030);
  // Cyrillic letters that look like Latin letters or digits reuse their masks.
  EXPECT_EQ(SegmentMask(0xC0), SegmentMask('A'));  // А
  EXPECT_EQ(SegmentMask(0xD1), SegmentMask('C'));  // С
  EXPECT_EQ(SegmentMask(0xC7), SegmentMask('3'));  // З
  EXPECT_EQ(SegmentMask(0xD7), SegmentMask('4'));  // Ч
  EXPECT_EQ(SegmentMask(0xC1), SegmentMask('6'));  // Б
  EXPECT_EQ(SegmentMask('a'), SegmentMask('A'));
  // Characters the font lacks, and the blank, light nothing.
  EXPECT_EQ(SegmentMask('~'), 0);
  EXPECT_EQ(SegmentMask(' '), 0);
}

TEST(SegmentFont, PointsJoinThePreviousCell) {
  // The '.' after '9' marks cell 1 and takes no cell, so the next '0' and '5' land in cells 2 and
  // 3.
  const TSegmentLine upper = LayoutSegments("09.05");
  EXPECT_EQ(upper[0].mask, SegmentMask('0'));
  EXPECT_FALSE(upper[0].point);
  EXPECT_EQ(upper[1].mask, SegmentMask('9'));
  EXPECT_TRUE(upper[1].point);
  EXPECT_EQ(upper[2].mask, SegmentMask('0'));
  EXPECT_EQ(upper[3].mask, SegmentMask('5'));
  EXPECT_FALSE(upper[3].point);

  // The leading blank fills cell 0 with an empty mask; with only three characters, cell 3 keeps
  // its default.
  const TSegmentLine lower = LayoutSegments(" 07");
  EXPECT_EQ(lower[0].mask, 0);
  EXPECT_EQ(lower[1].mask, SegmentMask('0'));
  EXPECT_EQ(lower[2].mask, SegmentMask('7'));
  EXPECT_EQ(lower[3].mask, 0);

  // Nine characters with points fill all four cells; '5' finds no cell.
  const TSegmentLine longer = LayoutSegments("1.2.3.4.5");  // four cells, each with its point; the rest dropped
  for (const auto& cell : longer) EXPECT_TRUE(cell.point);
  EXPECT_EQ(longer[3].mask, SegmentMask('4'));

  // The second '.' follows a point, not a character, so it also takes a cell of its own: cells 0
  // and 1.
  const TSegmentLine points = LayoutSegments("..");  // a point with no character takes a cell
  EXPECT_TRUE(points[0].point);
  EXPECT_TRUE(points[1].point);
}

// Noise times are read from software 15, "new firmware" starts at 242, and the new firmware's
// noise-time block is one byte longer.
TEST(CounterTest, FirmwareGates) {
  EXPECT_FALSE(ReadsNoiseTimes(14));
  EXPECT_TRUE(ReadsNoiseTimes(15));
  EXPECT_FALSE(IsNewFirmware(241));
  EXPECT_TRUE(IsNewFirmware(242));
  EXPECT_EQ(NoiseTimesSize(false), 16);
  EXPECT_EQ(NoiseTimesSize(true), 17);
}

TEST(CounterTest, StateBitsAndStartParameters) {
  // Low byte first, each byte written most significant bit first: 0x0102 gives 0x02 then 0x01.
  EXPECT_EQ(TestStateBits(0x0102), "00000010,00000001");
  EXPECT_EQ(TestStateBits(0x8001), "00000001,10000000");
  // 300 = 0x012C gives bytes 0x2C and 0x01, followed by the second argument.
  const auto p = TestStartParameters(300, 1);
  EXPECT_EQ(p[0], 300 & 0xFF);
  EXPECT_EQ(p[1], 300 >> 8);
  EXPECT_EQ(p[2], 1);
}

// Sixty-four varied data patterns and addresses check the frame layout: header 05 64 00 00, the
// address little-endian at bytes 4..5, the ten data bytes at 6..15, and the CRC little-endian at
// 16..17.
TEST(ComboFrame, CarriesTheAddressAndACorrectCrcWhateverTheBytes) {
  std::array<uint8_t, 10> random{};
  for (int seed = 0; seed < 64; ++seed) {
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(seed * 37 + i * 91);
    // seed × 1021 wraps at 16 bits, so high-byte addresses are covered too.
    const uint16_t address = static_cast<uint16_t>(seed * 1021);
    const TComboFrame f = BuildComboFrame(address, random);
    EXPECT_EQ(f[0], 0x05);
    EXPECT_EQ(f[1], 0x64);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[4] | (f[5] << 8), address);
    EXPECT_EQ(0, std::memcmp(&f[6], random.data(), random.size()));
    // The CRC covers the 14 bytes from index 2 through the data, not the leading 05 64.
    const uint16_t crc = _CalcCRC(&f[2], 14);
    EXPECT_EQ(f[16] | (f[17] << 8), crc);
  }
}

}  // namespace
}  // namespace morvell::modules
