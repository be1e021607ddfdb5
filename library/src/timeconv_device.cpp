// Exported conversions of the device time and the device season.
#include <algorithm>

#include "io4710/timeconv.h"
#include "timeconv_calendar.h"

// The device year counts from 2000 and the fraction is in 1/256 s, so 3.90625 = 1000/256 turns it
// into milliseconds; the record is written even when the date is invalid, and 1 is returned only
// for a valid date.
int32_t xSensorTimeSysTime(const TSensorTime* deviceTime, TSystemTime* systemTime) {
  if (!deviceTime || !systemTime) return 0;
  const TSensorTime d = *deviceTime;
  TSystemTime s{};
  s.wYear = static_cast<uint16_t>(d.year + 2000);
  s.wMonth = d.month;
  s.wDay = d.day;
  s.wHour = d.hour;
  s.wMinute = d.minute;
  s.wSecond = d.second;
  s.wMilliseconds = static_cast<uint16_t>(d.fraction * 3.90625);
  // The device numbers Sunday 7, while the system record uses 0.
  s.wDayOfWeek = d.dayOfWeek == 7 ? 0 : d.dayOfWeek;
  *systemTime = s;
  return io4710::timeconv::isValidDate(s.wYear, s.wMonth, s.wDay) ? 1 : 0;
}

int32_t xSysTimeSensorTime(const TSystemTime* systemTime, TSensorTime* deviceTime) {
  if (!systemTime || !deviceTime) return 0;
  const TSystemTime s = *systemTime;
  TSensorTime d{};
  // (wYear + 48) % 256 equals wYear - 2000 modulo 256; for example 2024 gives 2072 % 256 = 24.
  d.year = static_cast<uint8_t>((s.wYear + 48) % 256);
  d.month = static_cast<uint8_t>(s.wMonth);
  d.day = static_cast<uint8_t>(s.wDay);
  d.hour = static_cast<uint8_t>(s.wHour);
  d.minute = static_cast<uint8_t>(s.wMinute);
  d.second = static_cast<uint8_t>(s.wSecond);
  // A millisecond count above 999 must not wrap to the start of the second.
  d.fraction = static_cast<uint8_t>(std::min(s.wMilliseconds * 0.256, 255.0));
  // Sunday 0 becomes the device's 7.
  d.dayOfWeek = static_cast<uint8_t>(s.wDayOfWeek == 0 ? 7 : s.wDayOfWeek);
  *deviceTime = d;
  // The caller's day of week is returned instead of a success flag, so a Sunday yields 0 even
  // after a full conversion.
  return s.wDayOfWeek;
}

// The month, week (taken from wDay) and hour of both switch rules are copied field by field, with
// no check that they form a valid rule.
int32_t xSysSeasonSensorSeason(const TTimeZoneInformation* timeZone, TSensorSeason* season) {
  if (!timeZone || !season) return 0;
  season->summerMonth = static_cast<uint8_t>(timeZone->DaylightDate.wMonth);
  season->summerWeek = static_cast<uint8_t>(timeZone->DaylightDate.wDay);
  season->summerHour = static_cast<uint8_t>(timeZone->DaylightDate.wHour);
  season->winterMonth = static_cast<uint8_t>(timeZone->StandardDate.wMonth);
  season->winterWeek = static_cast<uint8_t>(timeZone->StandardDate.wDay);
  season->winterHour = static_cast<uint8_t>(timeZone->StandardDate.wHour);
  return 1;
}

// Only these six fields of the time zone record are written; all other fields keep their values.
int32_t xSensorSeasonSysSeason(const TSensorSeason* season, TTimeZoneInformation* timeZone) {
  if (!season || !timeZone) return 0;
  timeZone->DaylightDate.wMonth = season->summerMonth;
  timeZone->DaylightDate.wDay = season->summerWeek;
  timeZone->DaylightDate.wHour = season->summerHour;
  timeZone->StandardDate.wMonth = season->winterMonth;
  timeZone->StandardDate.wDay = season->winterWeek;
  timeZone->StandardDate.wHour = season->winterHour;
  return 1;
}
