/*
 * Converts between the 7-byte packed device time and the system time record, masking each field to
 * its bits in both directions. BuildModbusTime packs a time after replacing its day of week with
 * one computed from the calendar.
 */
#include "core/modbustime.h"

#include "core/littleendian.h"

#include <cstring>

namespace morvell {

TSystemTime UnpackModbusTime(const uint8_t* b) {
  // The first two bytes hold milliseconds within the minute: 30000 splits into 30 s and 0 ms.
  const unsigned msInMinute = LoadLe16(b);
  TSystemTime t{};
  t.wSecond = static_cast<uint16_t>(msInMinute / 1000);
  t.wMilliseconds = static_cast<uint16_t>(msInMinute % 1000);
  t.wMinute = b[2] & 0x3F;
  t.wHour = b[3] & 0x1F;
  t.wDay = b[4] & 0x1F;
  t.wDayOfWeek = (b[4] >> 5) & 0x07;
  t.wMonth = b[5] & 0x0F;
  // Seven bits of year cover 2000 to 2127.
  t.wYear = static_cast<uint16_t>(2000 + (b[6] & 0x7F));
  return t;
}

TSystemTime UnpackModbusTime(const TModbusTime& packed) { return UnpackModbusTime(packed.bytes); }

TModbusTime PackModbusTime(const TSystemTime& t) {
  // 59 s 999 ms gives 59999, which fits in 16 bits; larger inputs wrap.
  const unsigned msInMinute = (t.wSecond * 1000u + t.wMilliseconds) & 0xFFFFu;
  TModbusTime packed{};
  StoreLe16(packed.bytes, msInMinute);
  packed.bytes[2] = static_cast<uint8_t>(t.wMinute & 0x3F);
  packed.bytes[3] = static_cast<uint8_t>(t.wHour & 0x1F);
  packed.bytes[4] = static_cast<uint8_t>((t.wDay & 0x1F) | ((t.wDayOfWeek & 0x07) << 5));
  packed.bytes[5] = static_cast<uint8_t>(t.wMonth & 0x0F);
  // Years before 2000 wrap modulo 128.
  packed.bytes[6] = static_cast<uint8_t>((t.wYear - 2000) & 0x7F);
  return packed;
}

int CalendarDayOfWeek(int year, int month, int day) {
  // Days from 1970-01-01 (a Thursday) by the civil-date rule.
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Days relative to 1970-01-01; negative for earlier dates.
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  // Adding 7 keeps a negative remainder in range, and adding 4 makes 1970-01-01 (day 0) a
  // Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

TModbusTime BuildModbusTime(const TSystemTime& time) {
  TSystemTime t = time;
  // The caller's wDayOfWeek is ignored.
  t.wDayOfWeek = static_cast<uint16_t>(CalendarDayOfWeek(t.wYear, t.wMonth, t.wDay));
  return PackModbusTime(t);
}

}  // namespace morvell
