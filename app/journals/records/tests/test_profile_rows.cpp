// The profile journal: a grid row per record, decoded only when the
// configuration's record size is the journal's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journalrecord.h"

namespace {

using morvell::TJournalOutput;
using morvell::TJournalStep;
using Bytes = std::vector<uint8_t>;

// The type mask has bits 0, 18 and 20 set, and the row checked in ARecordFillsItsRow shows the
// columns they select. Fields not named in the designated initialiser keep their value-initialised
// defaults.
morvell::TProfilesConfig TimeCurrentSumTelecontrol() {
  morvell::TProfilesConfig config;
  config.SetValues({.typeMask = 1u << 0 | 1u << 18 | 1u << 20, .intervalType = 1, .recordInterval = 1});
  return config;
}

// Time (packed, then an unused byte), Ia = 1500, Pasum = -12345, TUTC 0x0A 0x1F, incompleteness 0x05.
const Bytes kRecord = {0x1C, 0x25, 2, 14, 5 | 3 << 5, 3, 8, 0, 0xDC, 0x05, 0xC7, 0xCF, 0xFF, 0xFF, 0x0A, 0x1F, 0x05};

TEST(ProfileRows, ARecordFillsItsRow) {
  morvell::TProfilesConfig config = TimeCurrentSumTelecontrol();
  morvell::TJournalContext context;
  context.profiles = &config;
  TJournalOutput out;
  // The record is given as data, size, index and count. Index 4 comes back as the first cell "5",
  // so shown record numbers are one-based.
  EXPECT_EQ(morvell::FormatJournalRecord(0x10, {kRecord.data(), kRecord.size(), 4, 5}, context, out),
            TJournalStep::kGoOn);
  // A profile record fills a grid row only, never a list line.
  EXPECT_TRUE(out.lines.empty());
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0], (std::vector<std::string>{"5", "05/03/2008 14:02:09", "1.500", "-123.45", "ТУ: 0xA,ТC: 0x1F",
                                                   " 0x5(0b00000101)"}));
}

TEST(ProfileRows, ARecordOfAnotherSizeIsNotDecoded) {
  morvell::TProfilesConfig config = TimeCurrentSumTelecontrol();
  morvell::TJournalContext context;
  context.profiles = &config;
  // One byte short, one byte long and a single byte are all refused with the same problem, so only
  // the exact size is decoded.
  for (size_t size : {size_t{16}, size_t{18}, size_t{1}}) {
    // The content cannot matter, because the size is judged before any byte is read.
    const Bytes record(size, 0xEE);
    TJournalOutput out;
    EXPECT_EQ(morvell::FormatJournalRecord(0x10, {record.data(), record.size(), 0, 1}, context, out),
              TJournalStep::kStop);
    ASSERT_TRUE(out.problem.has_value());
    EXPECT_EQ(out.problem->text, "Ожидаемый размер журнала не совпадает с принятым");
    EXPECT_TRUE(out.rows.empty());
  }
}

// With context.profiles left unset the formatter stops with the configuration problem, even though
// kRecord has the size that decodes in ARecordFillsItsRow.
TEST(ProfileRows, WithoutAConfigurationNothingIsDecoded) {
  morvell::TJournalContext context;
  TJournalOutput out;
  EXPECT_EQ(morvell::FormatJournalRecord(0x10, {kRecord.data(), kRecord.size(), 0, 1}, context, out),
            TJournalStep::kStop);
  ASSERT_TRUE(out.problem.has_value());
  EXPECT_EQ(out.problem->text, "Ошибка чтения конфигурации профилей");
}

}  // namespace
