#pragma once
// The device calendar: seconds since 2000-01-01 00:00:00 of standard time,
// every year divisible by 4 a leap year, and the summer-time rule the
// library applies on its own (last Sunday of March 02:00 to last Sunday of
// October 02:00, both in standard time).
#include <cstdint>
#include <optional>

namespace io4710::timeconv {

inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr uint32_t kUnixSecondsAt2000 = 946684800u;

struct CalendarTime {
  int year = 2000;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 6;  // 0 = Sunday .. 6 = Saturday
};

bool isLeapYear(int year);
// Days of `month` (1..12) in `year`; 0 for a month out of range.
int daysInMonth(int year, int month);
// True when month and day name a day of the calendar.
bool isValidDate(int year, int month, int day);

// Seconds since 2000 of a calendar time, without any summer-time correction.
// Empty when the year is before 2000 or month/day are out of range.
std::optional<int64_t> toSeconds(const CalendarTime& time);

// Calendar time of seconds since 2000, day of week included.
CalendarTime fromSeconds(int64_t seconds);

// Day of week of a date, 0 = Sunday.
int dayOfWeek(int year, int month, int day);

// Day of month of the last Sunday of March (3) or October (10) of a year.
int lastSunday(int year, int month);

// True when a moment given in standard time lies in summer time.
bool isSummerTime(const CalendarTime& standardTime);

}  // namespace io4710::timeconv
