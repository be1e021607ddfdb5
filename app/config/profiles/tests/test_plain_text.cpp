// The Qt-free date, time and number texts.
#include <gtest/gtest.h>

#include "packedtime.h"
#include "plaintext.h"

namespace {

using namespace morvell::plain;

TEST(PlainText, DatesAndTimes) {
  TSystemTime t{2008, 3, 3, 5, 14, 2, 9, 500};
  EXPECT_EQ(ShortDateTime(t), "05/03/2008 14:02:09");
  EXPECT_EQ(ShortDateTimeMs(t), "05/03/2008 14:02:09:500");
  EXPECT_EQ(LongDate(t), "05 Марта 2008 года, Среда");
  EXPECT_EQ(LongDateTime(t), "05 Марта 2008 года, Среда  14:02:09");
  EXPECT_EQ(LongDateTimeMs(t), "05 Марта 2008 года, Среда  14:02:09:500");
  t.wDayOfWeek = 7;
  EXPECT_EQ(LongDate(t), "05 Марта 2008 года, Воскресенье");
  t.wMonth = 13;
  EXPECT_EQ(MonthName(13), "");
  EXPECT_EQ(MonthNameGenitive(13), " 13 ");
  EXPECT_EQ(TimestampMonthName(0), "Bad");
  EXPECT_EQ(TimestampMonthName(13), "Bad");
  EXPECT_EQ(JournalName(8), "Неверный код журнала");
  EXPECT_EQ(JournalName(16), "Журнал профилей");
}

TEST(PlainText, PackedTime) {
  const uint8_t packed[7] = {0x1C, 0x25, 0xC2, 0xEE, 5 | 3 << 5, 0xF3, 0x88};  // bits outside the fields set
  const TSystemTime t = UnpackModbusTime(packed);
  EXPECT_EQ(t.wSecond, 9);
  EXPECT_EQ(t.wMilliseconds, 500);
  EXPECT_EQ(t.wMinute, 2);
  EXPECT_EQ(t.wHour, 14);
  EXPECT_EQ(t.wDay, 5);
  EXPECT_EQ(t.wDayOfWeek, 3);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wYear, 2008);
}

}  // namespace
