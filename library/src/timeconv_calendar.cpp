/*
 * Implements the device calendar: dates become day counts since 2000-01-01 through cumulative
 * month tables, seconds are built on those day counts, and fromSeconds reverses this by walking
 * years and then months. Every fourth year is a leap year with no century rule, and the day
 * arithmetic in both directions relies on that. lastSunday and isSummerTime use dayOfWeek to place
 * the fixed March and October switch.
 */
#include "timeconv_calendar.h"

#include <array>

namespace io4710::timeconv {
namespace {

constexpr std::array<int, 13> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 2000-01-01 to the first day of `year` (year >= 2000).
int64_t daysBeforeYear(int year) {
  const int64_t years = year - 2000;
  // For 2005 this gives 5 * 365 = 1825 plus (5 + 3) / 4 = 2 leap days, so 1827.
  return years * 365 + (years + 3) / 4;  // leap years 2000, 2004, ... before `year`
}

int64_t daysSince2000(int year, int month, int day) {
  // The table counts a 28-day February, so the leap day is added only for months after February;
  // month must be 1..12 because it indexes the table.
  int64_t days = daysBeforeYear(year) + kDaysBeforeMonth[month - 1] + (day - 1);
  if (month > 2 && isLeapYear(year)) ++days;
  return days;
}

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0; }

int daysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kMonthLength[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

bool isValidDate(int year, int month, int day) { return day >= 1 && day <= daysInMonth(year, month); }

std::optional<int64_t> toSeconds(const CalendarTime& t) {
  if (t.year < 2000 || !isValidDate(t.year, t.month, t.day)) return std::nullopt;
  return daysSince2000(t.year, t.month, t.day) * kSecondsPerDay + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 +
         t.second;
}

CalendarTime fromSeconds(int64_t seconds) {
  CalendarTime t;
  int64_t days = seconds / kSecondsPerDay;
  const int64_t rest = seconds % kSecondsPerDay;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  t.dayOfWeek = static_cast<int>((days + 6) % 7);  // 2000-01-01 was a Saturday

  int year = 2000;
  // The year walk stops after 200 years, past the roughly 136 years a uint32 timestamp can reach.
  for (int count = 0; count < 200; ++count) {
    const int length = isLeapYear(year) ? 366 : 365;
    if (days < length) break;
    days -= length;
    ++year;
  }
  t.year = year;
  int month = 1;
  // The month < 12 bound makes December take any days that remain.
  while (month < 12 && days >= daysInMonth(year, month)) {
    days -= daysInMonth(year, month);
    ++month;
  }
  t.month = month;
  t.day = static_cast<int>(days) + 1;
  return t;
}

int dayOfWeek(int year, int month, int day) {
  return static_cast<int>((daysSince2000(year, month, day) + 6) % 7);
}

int lastSunday(int year, int month) {
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  // This moves Sunday from 0 to 6, giving how many days the month's last day lies after its last
  // Sunday; if the next month starts on a Monday, the value is 0 and the last day is itself the
  // Sunday.
  const int mondayBased = (dayOfWeek(nextYear, nextMonth, 1) + 6) % 7;  // Monday = 0
  return daysInMonth(year, month) - mondayBased;
}

bool isSummerTime(const CalendarTime& t) {
  // March and October switch at 02:00 standard time on their last Sunday.
  if (t.month >= 4 && t.month <= 9) return true;
  if (t.month == 3) {
    const int sunday = lastSunday(t.year, 3);
    return t.day > sunday || (t.day == sunday && t.hour >= 2);
  }
  if (t.month == 10) {
    const int sunday = lastSunday(t.year, 10);
    return t.day < sunday || (t.day == sunday && t.hour < 2);
  }
  return false;
}

}  // namespace io4710::timeconv
