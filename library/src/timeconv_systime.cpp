/*
 * Bridges the exported system time record and the device calendar. Fields are copied one to one,
 * and timestampOf and systemTimeOf add the optional summer-time hour on top of the plain calendar
 * seconds.
 */
#include "timeconv_systime.h"

namespace io4710::timeconv {

CalendarTime fromSystemTime(const TSystemTime& s) {
  CalendarTime t;
  t.year = s.wYear;
  t.month = s.wMonth;
  t.day = s.wDay;
  t.hour = s.wHour;
  t.minute = s.wMinute;
  t.second = s.wSecond;
  t.dayOfWeek = s.wDayOfWeek;
  return t;
}

TSystemTime toSystemTime(const CalendarTime& t) {
  TSystemTime s{};
  s.wYear = static_cast<uint16_t>(t.year);
  s.wMonth = static_cast<uint16_t>(t.month);
  s.wDayOfWeek = static_cast<uint16_t>(t.dayOfWeek);
  s.wDay = static_cast<uint16_t>(t.day);
  s.wHour = static_cast<uint16_t>(t.hour);
  s.wMinute = static_cast<uint16_t>(t.minute);
  s.wSecond = static_cast<uint16_t>(t.second);
  // Milliseconds are dropped because timestamps hold whole seconds.
  s.wMilliseconds = 0;
  return s;
}

uint32_t timestampOf(const TSystemTime& time, bool dst) {
  const CalendarTime t = fromSystemTime(time);
  const auto seconds = toSeconds(t);
  if (!seconds) return IO_TIMESTAMP_INVALID;
  int64_t result = *seconds;
  // The time is tested as if it were standard time; for example, 2024-07-01 12:00 yields the
  // seconds of 11:00.
  if (dst && isSummerTime(t)) result -= 3600;
  // IO_TIMESTAMP_INVALID itself is kept for "no time".
  if (result < 0 || result >= int64_t{IO_TIMESTAMP_INVALID}) return IO_TIMESTAMP_INVALID;
  return static_cast<uint32_t>(result);
}

TSystemTime systemTimeOf(uint32_t seconds, bool dst) {
  int64_t shown = seconds;
  // Summer time is judged on the standard-time moment before the shift, so the hour is added at
  // most once.
  if (dst && isSummerTime(fromSeconds(shown))) shown += 3600;
  return toSystemTime(fromSeconds(shown));
}

}  // namespace io4710::timeconv
