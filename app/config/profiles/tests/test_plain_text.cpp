// The Qt-free date, time and number texts.
#include <gtest/gtest.h>

#include "plaintext.h"

namespace {

using namespace morvell::plain;

TEST(PlainText, DatesAndTimes) {
  // The expected texts show the field order: year, month, day of week, day, hour, minute, second
  // and milliseconds, with weekday 3 being Среда.
  TSystemTime t{2008, 3, 3, 5, 14, 2, 9, 500};
  EXPECT_EQ(ShortDateTime(t), "05/03/2008 14:02:09");
  EXPECT_EQ(ShortDateTimeMs(t), "05/03/2008 14:02:09:500");
  EXPECT_EQ(LongDate(t), "05 Марта 2008 года, Среда");
  EXPECT_EQ(LongDateTime(t), "05 Марта 2008 года, Среда  14:02:09");
  EXPECT_EQ(LongDateTimeMs(t), "05 Марта 2008 года, Среда  14:02:09:500");
  // 7 lies beyond 0..6, so the long date falls back to Sunday.
  t.wDayOfWeek = 7;
  EXPECT_EQ(LongDate(t), "05 Марта 2008 года, Воскресенье");
  t.wMonth = 13;
  EXPECT_EQ(MonthName(13), "");
  EXPECT_EQ(MonthNameGenitive(13), " 13 ");
  EXPECT_EQ(TimestampMonthName(0), "Bad");
  EXPECT_EQ(TimestampMonthName(13), "Bad");
  // Code 8 has no journal name; 16 is the profile journal.
  EXPECT_EQ(JournalName(8), "Неверный код журнала");
  EXPECT_EQ(JournalName(16), "Журнал профилей");
}

}  // namespace
