#include "core/modbustime.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace morvell
