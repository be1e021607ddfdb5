// The profile configuration: columns, record size, field texts, the bounded
// decoder, settings, and the command layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profilecommands.h"
#include "profilefields.h"
#include "profilesconfig.h"

namespace {

using morvell::TProfilesConfig;
using morvell::TProfileValues;
using Names = std::vector<std::string>;

// The record interval is set to 1 and the stop values are left at 0, so only the mask and the
// interval type vary between cases.
TProfilesConfig Config(uint32_t mask, uint32_t intervalType) {
  TProfilesConfig c;
  c.SetValues({.typeMask = mask, .intervalType = intervalType, .recordInterval = 1});
  return c;
}

struct ColumnCase {
  const char* name;
  uint32_t mask;
  uint32_t intervalType;
  Names names;
  std::vector<int> widths;
  size_t recordSize;
};

TEST(ProfileColumns, NamesWidthsCountAndRecordSize) {
  // Widths follow the kind of column: 110 for the time, 50 for a field, and 104 for both TUTC and
  // the incompleteness byte. In "every field", bits 21..31 add nothing, giving 21 fields plus the
  // time and incompleteness columns, 23 in all.
  const ColumnCase cases[] = {
      {"time, Ia, Pasum and TUTC",
       1u << 0 | 1u << 18 | 1u << 20,
       1,
       {"Время", "Ia", "Pasum", "TUTC", "Бит неполноты"},
       {110, 50, 50, 104, 104},
       17},
      {"no time, no field", 0, 0, {"Бит неполноты"}, {104}, 1},
      {"bits 21 to 31 have no field", 0xFFE00000u | 1u << 17, 0, {"Freq", "Бит неполноты"}, {50, 104}, 3},
      {"every field",
       0xFFFFFFFFu,
       1,
       {"Время", "Ia",   "Ua",   "Paa",  "Pra", "Ib",  "Ub",   "Pab",   "Prb",   "Ic",   "Uc",           "Pac",
        "Prc",   "Ulab", "Ulbc", "Ulca", "3I0", "3U0", "Freq", "Pasum", "Prsum", "TUTC", "Бит неполноты"},
       {110, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 104, 104},
       8 + 18 * 2 + 2 * 4 + 2 + 1},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TProfilesConfig config = Config(c.mask, c.intervalType);
    EXPECT_EQ(config.ColumnNames(), c.names);
    EXPECT_EQ(config.ColumnCount(), static_cast<int>(c.names.size()));
    std::vector<int> widths;
    for (int column = 0; column < config.ColumnCount(); ++column) widths.push_back(config.ColumnWidth(column));
    EXPECT_EQ(widths, c.widths);
    // Both one past the last column and -1 give a width of 0.
    EXPECT_EQ(config.ColumnWidth(config.ColumnCount()), 0);
    EXPECT_EQ(config.ColumnWidth(-1), 0);
    EXPECT_EQ(config.RecordSize(), c.recordSize);
  }
}

TEST(ProfileColumns, ListTextsOfTheConfigurationWindow) {
  EXPECT_STREQ(morvell::ProfileField(0).listText, "Ток фаза A");
  EXPECT_STREQ(morvell::ProfileField(13).listText, "Линейное напряжение BС");
  EXPECT_STREQ(morvell::ProfileField(20).listText, "Состояние ТУ и ТС");
  // FieldText reads 16 bits from every field, so each row must be at least 2 bytes wide.
  for (int bit = 0; bit < morvell::kProfileFieldCount; ++bit) EXPECT_GE(morvell::ProfileField(bit).bytes, 2) << bit;
}

struct FieldCase {
  const char* name;
  int bit;
  std::vector<uint8_t> bytes;
  std::string text;
};

TEST(ProfileFields, TextsOfEveryDisplay) {
  // The raw values behind the texts are 0x08E8 = 2280 shown as "228.0", 0x2710 = 10000 shown as
  // "1000.0", 0xFFFFCFC7 = -12345 shown as "-123.45", and 0x3039 = 12345 shown as "123.45".
  const FieldCase cases[] = {
      {"current 0xFFFF is unsigned", 0, {0xFF, 0xFF}, "65.535"},
      {"voltage", 1, {0xE8, 0x08}, "228.0"},
      {"active power 0xFFFF is -1", 2, {0xFF, 0xFF}, "-0.1"},
      {"reactive power", 3, {0x10, 0x27}, "1000.0"},
      {"zero-sequence current", 15, {0x01, 0x00}, "0.001"},
      {"summed active power", 18, {0xC7, 0xCF, 0xFF, 0xFF}, "-123.45"},
      {"summed reactive power uses the same conversion", 19, {0x39, 0x30, 0x00, 0x00}, "123.45"},
      {"telecontrol and telesignals", 20, {0x0A, 0x1F}, "ТУ: 0xA,ТC: 0x1F"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProfilesConfig config = Config(1u << c.bit, 0);
    std::vector<uint8_t> record = c.bytes;
    // With interval type 0 the layout is just the field plus the incompleteness byte, so appending
    // 0x05 makes the record exactly RecordSize and fixes the second cell.
    record.push_back(0x05);
    EXPECT_EQ(config.RecordCells(record.data(), record.size()), (Names{c.text, " 0x5(0b00000101)"}));
  }
}

TEST(ProfileFields, TheDecoderWalksFieldsThenTheIncompletenessByteThenEnds) {
  // The layout is the time, Ua (bit 1), Prsum (bit 19) and the incompleteness byte, and the
  // all-zero record gives zero in each of them.
  TProfilesConfig config = Config(1u << 1 | 1u << 19, 1);
  const std::vector<uint8_t> record(8 + 2 + 4 + 1, 0);
  config.BeginRecord(record.data(), record.size());
  EXPECT_EQ(config.FieldText(), "00/00/2000 00:00:00");
  EXPECT_EQ(config.NextField(), 1);
  EXPECT_EQ(config.NextField(), 19);
  EXPECT_EQ(config.NextField(), TProfilesConfig::kIncompleteBit);
  EXPECT_EQ(config.FieldText(), " 0x0(0b00000000)");
  // Once the incompleteness byte has been passed, every further call keeps returning kEnd.
  EXPECT_EQ(config.NextField(), TProfilesConfig::kEnd);
  EXPECT_EQ(config.NextField(), TProfilesConfig::kEnd);
}

TEST(ProfileFields, AShortRecordGivesEmptyCellsAndNoReadBeyondIt) {
  // The full record is 8 + 4 + 2 + 1 = 15 bytes. Each shorter size, from 0 to 14, must still give
  // four cells with an empty last cell, and size 0 passes a null record.
  TProfilesConfig config = Config(1u << 18 | 1u << 20, 1);
  for (size_t size = 0; size < config.RecordSize(); ++size) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> record(size, 0x11);
    const Names cells = config.RecordCells(size ? record.data() : nullptr, size);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.back(), "");
  }
}

TEST(ProfileValues, SettingsKeepTheFiveValues) {
  morvell::TMemorySettings settings;
  TProfilesConfig written;
  // A type mask above 16 bits and a stop mask with its top bit set check that the settings keep
  // the full values.
  written.SetValues({.typeMask = 0x1F0003,
                     .intervalType = 1,
                     .recordInterval = 900,
                     .stopSetpointMask = 0x8001,
                     .recordsAfterStop = 12});
  written.SaveToSettings(settings);
  EXPECT_EQ(settings.ReadInteger("ProfilesTypeMask", -1), 0x1F0003);
  EXPECT_EQ(settings.ReadInteger("ProfilesIntervalType", -1), 1);
  EXPECT_EQ(settings.ReadInteger("ProfilesRecordInterval", -1), 900);
  EXPECT_EQ(settings.ReadInteger("ProfilesStopSetting", -1), 0x8001);
  EXPECT_EQ(settings.ReadInteger("RecordAfterStop", -1), 12);
  TProfilesConfig read;
  read.LoadFromSettings(settings);
  EXPECT_TRUE(read.IsEqual(written));

  TProfilesConfig fresh;
  // An empty store returns the fallback 0 for every name, which matches a cleared config.
  fresh.LoadFromSettings(morvell::TMemorySettings{});
  EXPECT_EQ(fresh.Values(), TProfileValues{});
}

TEST(ProfileValues, DefaultsAndClear) {
  TProfilesConfig c;
  c.SetDefaults();
  EXPECT_EQ(c.Values(), (TProfileValues{.typeMask = 1, .intervalType = 0, .recordInterval = 1}));
  c.Clear();
  EXPECT_EQ(c.Values(), TProfileValues{});
}

TEST(ProfileCommands, WriteAndReadLayouts) {
  // The write blocks lead with their part number, while the answer starts straight at the type
  // mask. In the expected bytes, 0x0102 appears as 02 01.
  const TProfileValues v{.typeMask = 0x00123456,
                         .intervalType = 1,
                         .recordInterval = 0x0102,
                         .stopSetpointMask = 0xA55A,
                         .recordsAfterStop = 0x0304};
  uint8_t p[9];
  morvell::BuildProfilesWritePart1(v, p);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 9), (std::vector<uint8_t>{1, 0x56, 0x34, 0x12, 0x00, 1, 0, 0x02, 0x01}));
  morvell::BuildProfilesWritePart2(v, p);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 9), (std::vector<uint8_t>{2, 0x5A, 0xA5, 0x04, 0x03, 0, 0, 0, 0}));
  const uint8_t answer[12] = {0x56, 0x34, 0x12, 0x00, 1, 0, 0x02, 0x01, 0x5A, 0xA5, 0x04, 0x03};
  EXPECT_EQ(morvell::ParseProfilesReadAnswer(answer), v);
}

TEST(ProfileCommands, ValuesThatWouldBeCutOnTheWayAreRefused) {
  const TProfileValues good{.typeMask = 0xFFFFFFFF,
                            .intervalType = 1,
                            .recordInterval = 0xFFFF,
                            .stopSetpointMask = 0xFFFF,
                            .recordsAfterStop = 0xFFFF};
  EXPECT_TRUE(morvell::ProfileValuesFitDevice(good));
  TProfileValues v = good;
  v.intervalType = 2;  // a type this program does not know travels back as it was read
  EXPECT_TRUE(morvell::ProfileValuesFitDevice(v));
  v.intervalType = 0x10000;  // would travel as 0
  EXPECT_FALSE(morvell::ProfileValuesFitDevice(v));
  v = good;
  v.recordsAfterStop = 0x10000;  // would travel as 0
  EXPECT_FALSE(morvell::ProfileValuesFitDevice(v));
  v = good;
  // 70000 exceeds 0xFFFF and would reach the device as 4464.
  v.recordInterval = 70000;
  EXPECT_FALSE(morvell::ProfileValuesFitDevice(v));
  v = good;
  v.stopSetpointMask = 0x10001;
  EXPECT_FALSE(morvell::ProfileValuesFitDevice(v));
}

TEST(ProfileCommands, AWriteOfValuesThatDoNotFitSendsNothing) {
  TProfilesConfig c;
  c.SetValues({.intervalType = 0xFFFF});
  // No channel: any command would fail too; the refusal comes before it.
  EXPECT_EQ(c.WriteToDevice(-1, 1, 0), TProfilesConfig::kWriteFailed);
}

}  // namespace
