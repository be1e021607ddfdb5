// The analog input window's rules: the microvolt conversions, the grid
// cells, the information block, the table checks, the table file, the data
// text, the mode label and the lamps.
#include <gtest/gtest.h>

#include "adcdisplay.h"
#include "rk3750texts.h"
#include "statuslamps.h"
#include "tablefile.h"
#include "thermotable.h"

#include <string>

namespace morvell::rk3750 {
namespace {

// Each cell runs through `CellNumber` and then `CodeOfMicrovolts`. For example, "1000" gives 1000
// × 0.4096 = 409.6 → 410, which reads back as 410 / 0.4096 = 1000.98 → 1001. "", "abc", "12.5" and
// "+-5" all become 32767 → 13421 → 32766.1 → 32766.
TEST(Rk3750Table, ConversionsBothWays) {
  struct Case {
    const char* cell;
    std::optional<int16_t> code;  // nothing: refused
    int32_t back;                 // the microvolts the code reads back as
  } cases[] = {
      {"1000", 410, 1001},    {"-1000", -410, -1001}, {"0", 0, 0},          {"", 13421, 32766},
      {"abc", 13421, 32766},  {"12.5", 13421, 32766}, {" 7 ", 3, 7},        {"32767", 13421, 32766},
      {"-32768", -13421, -32767}, {"32768", std::nullopt, 0}, {"-32769", std::nullopt, 0},
      {"99999999999999999999", std::nullopt, 0}, {"+5", 2, 5}, {"+-5", 13421, 32766},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const auto code = CodeOfMicrovolts(CellNumber(c.cell));
    EXPECT_EQ(code, c.code);
    if (code) {
      EXPECT_EQ(MicrovoltsOfCode(*code), c.back);
    }
  }
  EXPECT_EQ(MicrovoltsOfCode(410), 1001);
  EXPECT_EQ(MicrovoltsOfCode(-410), -1001);
  // A module code whose microvolts do not fit 16 bits keeps its true value.
  EXPECT_EQ(MicrovoltsOfCode(20000), 48828);
  EXPECT_EQ(MicrovoltsOfCode(-32768), -80002);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(-2.4), -2);
}

TEST(Rk3750Table, GridToBlocksAndTheFirstCellOutOfRange) {
  TMicrovolts values{};
  // The values run from -12800 to 12700, all inside the convertible range.
  for (int i = 0; i < kEntries; ++i) values[static_cast<size_t>(i)] = i * 100 - 12800;
  const auto codes = CodesOf(values);
  ASSERT_TRUE(codes);
  EXPECT_EQ(MicrovoltsOf(*codes)[0], MicrovoltsOfCode(*CodeOfMicrovolts(-12800)));
  // Block 1 is bytes 8..15, i.e. entries 4..7; its first two bytes are entry 4 in little-endian
  // form.
  const TBlock b1 = BlockOf(*codes, 1);  // entries 4..7
  EXPECT_EQ(static_cast<int16_t>(b1[0] | (b1[1] << 8)), *CodeOfMicrovolts(values[4]));
  TCodeTable copy{};
  // Putting back all 64 blocks rebuilds all 512 bytes, which shows the blocks cover the table
  // exactly.
  for (int b = 0; b < kBlocks; ++b) PutBlock(copy, b, BlockOf(*codes, b));
  EXPECT_EQ(copy, *codes);

  EXPECT_FALSE(FirstOutOfRange(values));
  // Entry 26 is row 26/4+1 = 7, column 26%4+1 = 3. Entry 200 lies later, so only the first one is
  // reported.
  values[4 * 6 + 2] = 40000;  // row 7, column 3
  values[200] = -40000;
  const auto cell = FirstOutOfRange(values);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->row, 7);
  EXPECT_EQ(cell->column, 3);
  EXPECT_FALSE(CodesOf(values));
}

TEST(Rk3750Table, InformationBlockAndChecks) {
  const TTableInfo info{-10, 25, "K1"};
  const TBlock b = InfoBlockOf(info);
  // -10 becomes 0xF6, and the name is zero-padded.
  EXPECT_EQ(b, (TBlock{0xF6, 25, 'K', '1', 0, 0, 0, 0}));
  const TTableInfo back = InfoOf(b);
  EXPECT_EQ(back.start, -10);
  EXPECT_EQ(back.step, 25);
  EXPECT_EQ(back.name, "K1");
  // Within its bytes only, up to the first zero.
  EXPECT_EQ(InfoOf(TBlock{0, 1, 'A', 'B', 'C', 'D', 'E', 'F'}).name, "ABCDEF");
  EXPECT_EQ(InfoOf(TBlock{0, 1, 'A', 0, 'C', 'D', 'E', 'F'}).name, "A");

  struct Case {
    int step;
    std::string name;  // Windows-1251 bytes
    const char* error;
  } cases[] = {
      {1, "ABCDE", nullptr},
      {1, "ABCDEF", texts::kNameTooLong},
      {1, "\xCD\xC5\xD2", texts::kEnterName},  // "НЕТ"
      {1, "", texts::kEnterName},
      {0, "K", texts::kBadStep},
      {0, "", texts::kBadStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* error = TableCheck({0, c.step, c.name});
    if (c.error) {
      EXPECT_STREQ(error, c.error);
    } else {
      EXPECT_EQ(error, nullptr);
    }
  }
}

TEST(Rk3750TableFile, RoundTripShortFileMarkAndName) {
  std::array<int16_t, kEntries> values{};
  // The values run from 32767 down to 32767 − 65025 = -32258, all within `int16_t`.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>(32767 - static_cast<int>(i) * 255);
  const auto bytes = TableFileBytes({-128, 255, "XK5"}, values);
  ASSERT_EQ(bytes.size(), kFileSize);
  // The mark 0x87235601 is stored little-endian: byte 0 is 0x01 and byte 3 is 0x87.
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[3], 0x87);
  const auto file = ParseTableFile(bytes.data(), bytes.size());
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->marked);
  EXPECT_EQ(file->info.start, -128);
  EXPECT_EQ(file->info.step, 255);
  EXPECT_EQ(file->info.name, "XK5");
  EXPECT_EQ(file->values, values);

  EXPECT_FALSE(ParseTableFile(bytes.data(), kFileSize - 1));
  auto unmarked = bytes;
  unmarked[0] = 0;
  // A changed mark still parses, with `marked` false.
  EXPECT_FALSE(ParseTableFile(unmarked.data(), unmarked.size())->marked);
  auto longName = bytes;
  // Bytes 6..11 all 'N' give a six-letter name with no terminator; the byte appended past 524 is
  // ignored.
  for (size_t i = 6; i < 12; ++i) longName[i] = 'N';
  longName.push_back('X');
  EXPECT_EQ(ParseTableFile(longName.data(), longName.size())->info.name, "NNNNNN");
}

TEST(Rk3750Display, DataTextByMode) {
  struct Case {
    int mode;
    int32_t value;
    std::string text;
  } cases[] = {
      {0x21, 1234, std::string(texts::kTemperature) + "    +123.4" + texts::kCelsius},
      {0x21, -56, std::string(texts::kTemperature) + "      -5.6" + texts::kCelsius},
      {1, 1234567, std::string(texts::kVoltage) + "     1.235" + texts::kVolts},
      {4, -2500000, std::string(texts::kVoltage) + "    -2.500" + texts::kVolts},
      {5, 1234567, std::string(texts::kVoltage) + "  1234.567" + texts::kMillivolts},
      {16, 20000, std::string(texts::kCurrent) + "    20.000" + texts::kMilliamps},
      {9, 1234, texts::kUnknownData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(DataText(c.mode, c.value), c.text);
  }
  EXPECT_EQ(ModeLabel(9), std::string(texts::kModePrefix) + texts::kUnknownMode);
  EXPECT_EQ(ModeLabel(3), std::string(texts::kModePrefix) + AdcModes()[2].name);
  EXPECT_EQ(ModeLampLook(33), modules::kLookOff);
  EXPECT_EQ(ModeLampLook(0), modules::kLookError);
  EXPECT_TRUE(RangeExceeded(0x80));
  EXPECT_FALSE(RangeExceeded(0x7F));
  // Byte 1 0x81 has bit 7 set; bytes 3..6 give 0xFFFFFB2E = -1234.
  const TAdcAnswer a = AnswerOf({33, 0x81, 0x10, 0x2E, 0xFB, 0xFF, 0xFF});
  EXPECT_EQ(a.mode, 33);
  EXPECT_EQ(a.value, -1234);
}

TEST(Rk3750Display, LampsFromOneTable) {
  const auto clear = StatusLooks(0x00, 0x00);
  const auto set = StatusLooks(0xFF, 0xFF);
  for (size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    // Lamp 12 is bit 12−8 = 4 of status byte 2, mask 0x10.
    if (i == 12) {  // status byte 2 bit 4, the maker's table: on while the bit is clear
      EXPECT_EQ(clear[i], modules::kLookOn);
      EXPECT_EQ(set[i], modules::kLookOff);
    } else {
      EXPECT_EQ(clear[i], modules::kLookOff);
      EXPECT_EQ(set[i], StatusLamps()[i].look);
    }
  }
  EXPECT_EQ(set[0], modules::kLookNotice);
  EXPECT_EQ(set[14], modules::kLookOn);
  // 0x10 sets only lamp 12's bit, so that lamp is off.
  EXPECT_EQ(StatusLooks(0, 0x10)[12], modules::kLookOff);
}

}  // namespace
}  // namespace morvell::rk3750
