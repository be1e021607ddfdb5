// The journals a device offers and the header sections of their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journalcolumns.h"
#include "journalrecord.h"

namespace {

using Codes = std::vector<int>;

// Each variant maps to an ordered list of journal codes: the module 0xCB gets 0x12 where 0x05 and
// 0x21 get 0x10, and 0x18 offers the same ten codes as 0x17, followed by 0x10 and 0x11.
TEST(JournalList, CodesByVariant) {
  EXPECT_EQ(morvell::JournalCodesFor(0xCB), (Codes{0x04, 0x0E, 0x12}));
  EXPECT_EQ(morvell::JournalCodesFor(0x21), (Codes{0x04, 0x0E, 0x10}));
  EXPECT_EQ(morvell::JournalCodesFor(0x05), (Codes{0x04, 0x0E, 0x10}));
  EXPECT_EQ(morvell::JournalCodesFor(0x18),
            (Codes{0x04, 0x05, 0x01, 0x0D, 0x0E, 0x0F, 0x09, 0x0A, 0x0B, 0x0C, 0x10, 0x11}));
  EXPECT_EQ(morvell::JournalCodesFor(0x17), (Codes{0x04, 0x05, 0x01, 0x0D, 0x0E, 0x0F, 0x09, 0x0A, 0x0B, 0x0C}));
}

// Ties the four lookups together, so a code added to a variant's list also needs a name, a
// formatter and, unless it is 0x10, a column layout.
TEST(JournalList, EveryOfferedJournalHasANameAndAFormatter) {
  for (uint8_t variant : {0xCB, 0x21, 0x05, 0x18, 0x17}) {
    for (int code : morvell::JournalCodesFor(variant)) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(morvell::JournalListName(code).empty());
      EXPECT_NE(morvell::JournalFormatter(code), nullptr);
      // The profile journal 0x10 is the only offered code expected to have no fixed columns; every
      // other code must give a layout for power kind 3.
      EXPECT_EQ(morvell::JournalColumns(code, variant, 3, 700).has_value(), code != 0x10);
    }
  }
  EXPECT_EQ(morvell::JournalListName(0x12), "Журнал ТС");
  // The double space in the name is part of the expected text.
  EXPECT_EQ(morvell::JournalListName(0x0B), "Журнал погодового накопления  энергии");
}

// A width of 0 hides a column even when it has a header, as in slices of kind 1, where only one
// value column is shown.
struct ColumnCase {
  const char* name;
  int code;
  uint8_t variant;
  uint8_t powerKind;
  std::array<std::string, 6> headers;
  std::array<int, 6> widths;
};

TEST(JournalColumns, HeadersAndWidths) {
  // For slices, the date column grows by 100 for each value column hidden: kinds 1, 2 and 3 give
  // 533, 433 and 233, so the widths always sum to 663. For events, the widths and the presence of
  // the Hz column depend on the variant.
  const ColumnCase cases[] = {
      {"slices of kind 1",
       0x01,
       0x18,
       1,
       {"FB", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"},
       {30, 533, 100, 0, 0, 0}},
      {"slices of kind 2",
       0x01,
       0x18,
       2,
       {"FB", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"},
       {30, 433, 100, 100, 0, 0}},
      {"slices of kind 3",
       0x01,
       0x18,
       3,
       {"FB", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"},
       {30, 233, 100, 100, 100, 100}},
      {"module events",
       0x04,
       0xCB,
       0,
       {"Событие", "Дата фиксации", "Данные", "TC и ТУ", "", ""},
       {138, 153, 78, 186, 0, 0}},
      {"variant 18 events",
       0x04,
       0x18,
       0,
       {"Событие", "Дата фиксации", "Данные", "Hz", "TC и ТУ", ""},
       {145, 150, 64, 53, 186, 0}},
      {"variant 05 events",
       0x04,
       0x05,
       0,
       {"Событие", "Дата фиксации", "Данные", "Hz", "TC и ТУ", ""},
       {138, 153, 78, 55, 186, 0}},
      {"other events",
       0x04,
       0x17,
       0,
       {"Событие", "Дата фиксации", "Данные", "Hz", "TC и ТУ", ""},
       {180, 146, 78, 55, 130, 0}},
      {"flash access",
       0x05,
       0x18,
       0,
       {"Зафиксированная операция", "Дата фиксации", "", "", "", ""},
       {320, 343, 0, 0, 0, 0}},
      {"yearly sum",
       0x0C,
       0x18,
       0,
       {"Тр", "Дата", "Потребленная", "Возвращенная", "Индуктивная", "Емкостная"},
       {30, 150, 100, 100, 100, 100}},
      {"power limit", 0x0D, 0x18, 0, {"Тр", "Зона", "Начало", "Конец", "Мощность", ""}, {50, 50, 185, 185, 120, 0}},
      {"time correction",
       0x0F,
       0x18,
       0,
       {"До корректировки", "После корректировки", "", "", "", ""},
       {295, 295, 0, 0, 0, 0}},
      {"telesignals",
       0x12,
       0xCB,
       0,
       {"Дата события", "Номер ТС", "Время дребезга", "", "", ""},
       {225, 120, 160, 0, 0, 0}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = morvell::JournalColumns(c.code, c.variant, c.powerKind, 700);
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->headers, c.headers);
    EXPECT_EQ(columns->widths, c.widths);
  }
  // The record-number header is a separate constant and is not one of the six columns.
  EXPECT_STREQ(morvell::kJournalNumberHeader, "№");
}

}  // namespace
