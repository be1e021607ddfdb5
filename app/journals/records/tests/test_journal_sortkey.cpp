// How the grid sorts a journal's cells: numbers as numbers, the journals'
// date and time texts as points in time, the rest as text.
#include <gtest/gtest.h>

#include "journalsortkey.h"
#include "plaintext.h"

namespace morvell {
namespace {

using TKind = TJournalSortKey::TKind;

// Trailing units and trailing spaces still leave a number. Two numbers separated by a space, a hex
// value with a binary suffix and telecontrol masks stay text, so the number rule needs the whole
// cell to be one value.
TEST(JournalSortKey, KindsOfCells) {
  const struct {
    const char* cell;
    TKind kind;
  } cases[] = {
      {"", TKind::kEmpty},
      {"   ", TKind::kEmpty},
      {"12", TKind::kNumber},
      {"-1.5", TKind::kNumber},
      {"230.5 V", TKind::kNumber},
      {"0.512 mA", TKind::kNumber},
      {"1234.5    ", TKind::kNumber},
      {"03/04/2026 05:06:07", TKind::kTime},
      {"03/04/2026 05:06:07:008,1F", TKind::kTime},
      {"05 Марта 2008 года, Среда  14:05:03:120", TKind::kTime},
      {"5 Март 2008 : 14.5.3:250", TKind::kTime},
      {"Март 2008 года", TKind::kTime},
      {"2008 год", TKind::kTime},
      {"Сработала уставка 1", TKind::kText},
      {"TУ:1010 TC:11110000", TKind::kText},
      {"0x5(0b00000101)", TKind::kText},
      {"12 34", TKind::kText},
  };
  // Streaming the cell text into the failure names the case that broke.
  for (const auto& c : cases) EXPECT_EQ(JournalSortKey(c.cell).kind, c.kind) << c.cell;
}

// The last four pairs cross kinds and fix their ranks: empty before any number, numbers before
// times, times before text, whatever the values.
TEST(JournalSortKey, OrderWithinAKind) {
  // Each pair: the first sorts before the second.
  const std::pair<std::string, std::string> before[] = {
      {"9", "10"},
      {"-2", "1.5"},
      {"99.9 W", "100.0 W"},
      {"31/12/2025 23:59:59", "01/01/2026 00:00:00"},
      {"01/01/2026 10:00:00:008", "01/01/2026 10:00:00:009"},
      {"02/02/2026 10:00:00", "01/03/2026 09:00:00"},
      {"31 Января 2008 года, Четверг  10:00:00", "01 Февраля 2008 года, Пятница  09:00:00"},
      {"28 Февраль 2009 : 23.59.59", "1 Март 2009 : 0.0.0"},
      {"5 Март 2008 : 9.5.3", "5 Март 2008 : 14.5.3"},
      {"Декабрь 2008 года", "Январь 2009 года"},
      {"2009 год", "2010 год"},
      {"", "0"},
      {"100", "01/01/2000 00:00:00"},
      {"01/01/2030 00:00:00", "Нет события"},
      {"Нет события", "Сработала уставка 1"},
  };
  // The structured binding copies nothing new; each pair is checked in both directions below.
  for (const auto& [a, b] : before) {
    EXPECT_TRUE(JournalSortKey(a) < JournalSortKey(b)) << a << " < " << b;
    // The reverse check proves the comparison is strict, so a less-than that held both ways would
    // fail here.
    EXPECT_FALSE(JournalSortKey(b) < JournalSortKey(a)) << b << " < " << a;
  }
}

// The dates come from the same month-name helpers the journal texts use, so every name they
// produce must be recognised by the key.
TEST(JournalSortKey, EveryMonthNameOrdersTheYear) {
  // m runs 1 to 11 so that m + 1 reaches 12. Day 10 of an earlier month must sort before day 01 of
  // the next, so the month outranks the day.
  for (int m = 1; m < 12; ++m) {
    EXPECT_TRUE(JournalSortKey("10 " + plain::MonthNameGenitive(m) + " 2020 года") <
                JournalSortKey("01 " + plain::MonthNameGenitive(m + 1) + " 2020 года"))
        << m;
    // The nominal month names carry no day, so here the month alone orders the pair.
    EXPECT_TRUE(JournalSortKey(plain::MonthName(m) + " 2020 года") <
                JournalSortKey(plain::MonthName(m + 1) + " 2020 года"))
        << m;
  }
}

}  // namespace
}  // namespace morvell
