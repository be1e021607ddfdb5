#include "core/modbustime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace morvell {
namespace {

TEST(ModbusTime, UnpacksEveryField) {
  // 09.500 s, 02 min, 14 h, day 5 Wednesday (3), March, 2008; stray high bits set.
  const TModbusTime packed{{0x1C, 0x25, 0xC2, 0xEE, 0x65, 0xF3, 0x88}};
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

TEST(ModbusTime, PackIsTheInverse) {
  TSystemTime t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 31;
  t.wDayOfWeek = 4;
  t.wHour = 23;
  t.wMinute = 59;
  t.wSecond = 59;
  t.wMilliseconds = 999;
  const TSystemTime back = UnpackModbusTime(PackModbusTime(t));
  EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);
}

// The module clock's example: the stored weekday is read as it stands, a
// built time takes the weekday from the calendar (5 March 2024 is a Tuesday).
TEST(ModbusTime, ModuleClockTimeBothWays) {
  const TModbusTime read{{0x10, 0x27, 0x1E, 0x0C, 0x85, 0x03, 0x18}};
  const TSystemTime t = UnpackModbusTime(read);
  const uint16_t fields[] = {t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  const uint16_t expected[] = {2024, 3, 5, 4, 12, 30, 10, 0};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], expected[i]) << i;

  struct Case {
    TSystemTime time;
    TModbusTime built;
  } cases[] = {
      {t, {{0x10, 0x27, 0x1E, 0x0C, 0x45, 0x03, 0x18}}},
      // Out-of-range fields are cut to their bits; the weekday is Sunday whatever was given.
      {TSystemTime{2023, 1, 6, 1, 0xE0 | 23, 0xC0 | 59, 59, 999}, {{0x5F, 0xEA, 0x3B, 0x17, 0x01, 0x01, 0x17}}},
  };
  for (const Case& c : cases) {
    const TModbusTime got = BuildModbusTime(c.time);
    EXPECT_EQ(std::memcmp(got.bytes, c.built.bytes, 7), 0);
  }
  const int weekdays[][4] = {{2000, 1, 1, 6}, {2024, 2, 29, 4}, {2026, 12, 13, 0}, {1999, 12, 31, 5}};
  for (const auto& w : weekdays) EXPECT_EQ(CalendarDayOfWeek(w[0], w[1], w[2]), w[3]) << w[0] << "-" << w[1] << "-" << w[2];
}

}  // namespace
}  // namespace morvell
