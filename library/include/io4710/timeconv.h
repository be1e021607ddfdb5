/* io4710 — device time, system time, Timestamp2000 and device season.
 * Pure conversions, no device traffic. */
#ifndef IO4710_TIMECONV_H
#define IO4710_TIMECONV_H

#include <stddef.h>

#include "api.h"

#pragma pack(push, 1)
/* The transducer's clock as it travels in the clock commands. */
typedef struct {
  uint8_t year;      /* year - 2000 */
  uint8_t month;     /* 1..12 */
  uint8_t day;       /* 1..31 */
  uint8_t hour;      /* 0..23 */
  uint8_t minute;
  uint8_t second;
  uint8_t fraction;  /* 1/256 s */
  uint8_t dayOfWeek; /* 1..7, Monday = 1, Sunday = 7 */
} TSensorTime;

/* The transducer's season changes. */
typedef struct {
  uint8_t summerMonth;
  uint8_t summerWeek;
  uint8_t summerHour;
  uint8_t winterMonth;
  uint8_t winterWeek;
  uint8_t winterHour;
} TSensorSeason;
#pragma pack(pop)

/* The two platform records keep their natural layout, which has no padding:
 * declared unpacked they stay aligned like the originals. */

/* System time, the Windows SYSTEMTIME field order. */
typedef struct {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek; /* 0 = Sunday .. 6 = Saturday */
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
} TSystemTime;

/* Time-zone record, the Windows TIME_ZONE_INFORMATION field order
 * (names are UTF-16 code units). */
typedef struct {
  int32_t Bias;
  uint16_t StandardName[32];
  TSystemTime StandardDate;
  int32_t StandardBias;
  uint16_t DaylightName[32];
  TSystemTime DaylightDate;
  int32_t DaylightBias;
} TTimeZoneInformation;

#ifdef __cplusplus
static_assert(sizeof(TSensorTime) == 8, "device time is 8 bytes");
static_assert(sizeof(TSensorSeason) == 6, "device season is 6 bytes");
static_assert(sizeof(TSystemTime) == 16, "system time is 16 bytes");
static_assert(sizeof(TTimeZoneInformation) == 172, "time-zone record is 172 bytes");
static_assert(offsetof(TTimeZoneInformation, DaylightDate) == 152, "time-zone record layout");
#else
_Static_assert(sizeof(TSensorTime) == 8, "device time is 8 bytes");
_Static_assert(sizeof(TSensorSeason) == 6, "device season is 6 bytes");
_Static_assert(sizeof(TSystemTime) == 16, "system time is 16 bytes");
_Static_assert(sizeof(TTimeZoneInformation) == 172, "time-zone record is 172 bytes");
_Static_assert(offsetof(TTimeZoneInformation, DaylightDate) == 152, "time-zone record layout");
#endif

/* Returned by the conversions to Timestamp2000 when the time cannot be
 * expressed (before 2000, month or day out of range, past 2^32 - 2 s). */
#define IO_TIMESTAMP_INVALID ((uint32_t)0xFFFFFFFFu)

/* Device time to system time: milliseconds = fraction x 3.90625, day of week
 * 7 becomes 0. Returns 1 when the device time holds a valid calendar date,
 * 0 otherwise (the system time is filled in either case); 0 for null. */
IO4710_API int32_t xSensorTimeSysTime(const TSensorTime* deviceTime, TSystemTime* systemTime);

/* System time to device time: fraction = milliseconds x 0.256, day of week 0
 * becomes 7. Returns the system time's day of week (0 for null). */
IO4710_API int32_t xSysTimeSensorTime(const TSystemTime* systemTime, TSensorTime* deviceTime);

/* Timestamp2000 of a system time; with `dst` non-zero a summer-time moment
 * is taken back by one hour. IO_TIMESTAMP_INVALID (-1) when it cannot be
 * expressed. Day of week and milliseconds are ignored. */
IO4710_API uint32_t _TimeToSecond(const TSystemTime* systemTime, int32_t dst);

/* System time of a Timestamp2000; with `dst` non-zero a summer-time moment
 * is shown one hour later. Milliseconds 0. */
IO4710_API int32_t _SecondToTime(uint32_t seconds, TSystemTime* systemTime, int32_t dst);

IO4710_API uint32_t SystimeToTimestamp2000(const TSystemTime* systemTime);
IO4710_API uint32_t SystimeToTimestam2000WithOutDST(const TSystemTime* systemTime);
IO4710_API int32_t Timestamp2000ToSystime(TSystemTime* systemTime, uint32_t seconds);
IO4710_API int32_t Timestamp2000ToSystimeWithOutDST(TSystemTime* systemTime, uint32_t seconds);

/* Unix seconds to system time (with the summer-time rule). Fails for a
 * moment before 2000. The third argument is ignored. */
IO4710_API int32_t xTime1970SysTime(TSystemTime* systemTime, uint32_t unixSeconds, int32_t unused);

/* Season changes between the time-zone record (daylight and standard
 * transition dates: month, day = occurrence of the weekday, hour) and the
 * device season. The other fields of the time-zone record stay as they are. */
IO4710_API int32_t xSysSeasonSensorSeason(const TTimeZoneInformation* timeZone, TSensorSeason* season);
IO4710_API int32_t xSensorSeasonSysSeason(const TSensorSeason* season, TTimeZoneInformation* timeZone);

#endif
