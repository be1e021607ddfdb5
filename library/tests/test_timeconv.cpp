// Time conversions: Timestamp2000 both ways, the summer-time rule, device time.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io4710.h"

namespace {

// Fields not set here, day of week and milliseconds, stay zero through value initialization.
TSystemTime makeTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TSystemTime t{};
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

// Seconds since 2000-01-01 00:00. For example, 2000-02-29 is 59 whole days in, 59 × 86400 =
// 5097600. The July 2015 moment is 3600 smaller with summer time, because the local time is one
// hour ahead.
struct TimestampCase {
  TSystemTime time;
  uint32_t withoutDst;
  uint32_t withDst;
};

TEST(Timestamp2000, KnownMomentsBothWays) {
  const std::vector<TimestampCase> cases = {
      {makeTime(2000, 1, 1), 0, 0},
      {makeTime(2000, 2, 29), 5097600, 5097600},
      {makeTime(2000, 3, 1), 5184000, 5184000},
      {makeTime(2024, 12, 31), 788918400, 788918400},
      {makeTime(2015, 3, 3, 8, 4, 37), 478685077, 478685077},
      {makeTime(2015, 7, 1, 12), 489067200, 489063600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay);
    EXPECT_EQ(SystimeToTimestam2000WithOutDST(&c.time), c.withoutDst);
    EXPECT_EQ(SystimeToTimestamp2000(&c.time), c.withDst);
    // _TimeToSecond with flag 0 must agree with the plain conversion.
    EXPECT_EQ(_TimeToSecond(&c.time, 0), c.withoutDst);

    TSystemTime back{};
    ASSERT_EQ(Timestamp2000ToSystimeWithOutDST(&back, c.withoutDst), 1);
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, 0);

    TSystemTime shown{};
    // Converting the summer-time value back must reproduce the same local day and hour that went
    // in.
    ASSERT_EQ(Timestamp2000ToSystime(&shown, c.withDst), 1);
    EXPECT_EQ(shown.wDay, c.time.wDay);
    EXPECT_EQ(shown.wHour, c.time.wHour);
  }
}

TEST(Timestamp2000, DayOfWeekAndMillisecondsIgnoredOnTheWayIn) {
  TSystemTime t = makeTime(2015, 3, 3, 8, 4, 37);
  t.wDayOfWeek = 5;
  t.wMilliseconds = 999;
  // 478685077 is 2015-03-03 08:04:37; the weekday 5 and the 999 ms do not change it.
  EXPECT_EQ(_TimeToSecond(&t, 0), 478685077u);
}

TEST(Timestamp2000, DayOfWeekOnTheWayOut) {
  // Weekdays count from Sunday as 0, so 2000-01-01, a Saturday, is 6.
  const std::vector<std::pair<uint32_t, int>> cases = {
      {0, 6},                 // 2000-01-01 Saturday
      {86400, 0},             // 2000-01-02 Sunday
      {478685077, 2},         // 2015-03-03 Tuesday
      {788918400, 2},         // 2024-12-31 Tuesday
  };
  for (const auto& [seconds, weekday] : cases) {
    TSystemTime t{};
    ASSERT_EQ(Timestamp2000ToSystimeWithOutDST(&t, seconds), 1);
    EXPECT_EQ(t.wDayOfWeek, weekday) << seconds;
  }
  TSystemTime t{};
  Timestamp2000ToSystimeWithOutDST(&t, 86400);
  EXPECT_EQ(t.wYear, 2000);
  EXPECT_EQ(t.wMonth, 1);
  EXPECT_EQ(t.wDay, 2);
}

// 2015: the last Sunday of March is the 29th, of October the 25th.
TEST(SummerTime, EdgesOf2015) {
  struct Edge {
    TSystemTime time;
    bool summer;
  };
  const std::vector<Edge> edges = {
      {makeTime(2015, 3, 28, 12), false}, {makeTime(2015, 3, 29, 1, 59, 59), false},
      {makeTime(2015, 3, 29, 2), true},   {makeTime(2015, 3, 30), true},
      {makeTime(2015, 10, 24, 23), true}, {makeTime(2015, 10, 25, 1, 59, 59), true},
      {makeTime(2015, 10, 25, 2), false}, {makeTime(2015, 10, 26), false},
      {makeTime(2015, 4, 1), true},       {makeTime(2015, 9, 30, 23), true},
      {makeTime(2015, 1, 15), false},     {makeTime(2015, 12, 31), false},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << e.time.wMonth << "-" << e.time.wDay << " " << e.time.wHour);
    // With flag 1, a summer moment gives 3600 seconds fewer. Read back with flag 1, it shows one
    // hour later; the % 24 covers 23:00 on Oct 24 being shown as hour 0.
    const uint32_t plain = _TimeToSecond(&e.time, 0);
    EXPECT_EQ(_TimeToSecond(&e.time, 1), e.summer ? plain - 3600 : plain);
    TSystemTime shown{};
    _SecondToTime(plain, &shown, 1);
    EXPECT_EQ(shown.wHour, e.summer ? (e.time.wHour + 1) % 24 : e.time.wHour);
  }
}

TEST(SummerTime, LastSundayHoldsWhenTheNextMonthStartsOnMondayOrSunday) {
  // 2019-04-01 was a Monday: the last Sunday of March is the 31st.
  // 2018-04-01 was a Sunday: the last Sunday of March is the 25th.
  const auto summer = [](int year, int day, int hour) {
    const TSystemTime t = makeTime(year, 3, day, hour);
    // A moment counts as summer exactly when the flag changes the number of seconds.
    return _TimeToSecond(&t, 1) != _TimeToSecond(&t, 0);
  };
  EXPECT_FALSE(summer(2019, 31, 1));
  EXPECT_TRUE(summer(2019, 31, 2));
  EXPECT_FALSE(summer(2018, 25, 1));
  EXPECT_TRUE(summer(2018, 25, 2));
  // In 2018 the change came on the 25th, so midnight on the 31st is already summer time.
  EXPECT_TRUE(summer(2018, 31, 0));
}

TEST(Timestamp2000, InvalidTimesGiveMinusOne) {
  const std::vector<TSystemTime> invalid = {
      makeTime(1999, 12, 31, 23, 59, 59), makeTime(2015, 0, 10), makeTime(2015, 13, 10),
      makeTime(2015, 6, 0),               makeTime(2015, 6, 31), makeTime(2015, 2, 29),
      makeTime(2200, 1, 1),
  };
  for (const auto& t : invalid) {
    // The rejected inputs are: before 2000, month 0 or 13, day 0, 31 June, 29 February of the
    // non-leap 2015, and 2200. All give IO_TIMESTAMP_INVALID with or without summer time.
    EXPECT_EQ(_TimeToSecond(&t, 0), IO_TIMESTAMP_INVALID) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(_TimeToSecond(&t, 1), IO_TIMESTAMP_INVALID);
  }
  const TSystemTime leapDay = makeTime(2016, 2, 29);
  EXPECT_NE(_TimeToSecond(&leapDay, 0), IO_TIMESTAMP_INVALID);
  EXPECT_EQ(_TimeToSecond(nullptr, 0), IO_TIMESTAMP_INVALID);
  // A null input gives the invalid marker, and a null output makes _SecondToTime return 0.
  EXPECT_EQ(_SecondToTime(0, nullptr, 0), 0);
}

TEST(Timestamp2000, RoundTripEveryDayOf2000To2099) {
  uint32_t seconds = 0;
  int year = 2000, month = 1, day = 1;
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The day counter treats every year divisible by 4 as a leap year. That holds for all of
  // 2000..2099, because 2000 is divisible by 400 and 2100 is not reached.
  for (int n = 0; year < 2100; ++n) {
    // 7919 makes the time of day different each day. The largest product, about 36524 × 7919 ≈ 289
    // million, still fits an int.
    const int secondOfDay = (n * 7919) % 86400;  // a different time of day each day
    const uint32_t moment = seconds + static_cast<uint32_t>(secondOfDay);
    TSystemTime t{};
    ASSERT_EQ(Timestamp2000ToSystimeWithOutDST(&t, moment), 1);
    ASSERT_EQ(t.wYear, year);
    ASSERT_EQ(t.wMonth, month);
    ASSERT_EQ(t.wDay, day);
    // Day n = 0 is Saturday 2000-01-01, so (0 + 6) % 7 = 6.
    ASSERT_EQ(t.wDayOfWeek, (n + 6) % 7);
    ASSERT_EQ(t.wHour * 3600 + t.wMinute * 60 + t.wSecond, secondOfDay);
    ASSERT_EQ(SystimeToTimestam2000WithOutDST(&t), moment);

    // With the summer-time rule the way back holds except in the repeated
    // hour of the autumn change, which two moments share.
    TSystemTime local{};
    Timestamp2000ToSystime(&local, moment);
    // The repeated hour is shown as 02:xx on an October Sunday after the 24th, which is the last
    // Sunday. Two moments map onto it, so the way back cannot be unique there.
    const bool repeatedHour = local.wMonth == 10 && local.wHour == 2 && local.wDay > 24 &&
                              local.wDayOfWeek == 0;
    if (!repeatedHour) {
      ASSERT_EQ(SystimeToTimestamp2000(&local), moment) << year << "-" << month << "-" << day;
    }

    seconds += 86400;
    const int length = lengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

TEST(Timestamp2000, UnixSeconds) {
  TSystemTime t{};
  // 946684800 is the Unix time of 2000-01-01 00:00 UTC. Adding a Timestamp2000 value gives the
  // same moment counted from 1970.
  ASSERT_EQ(xTime1970SysTime(&t, 946684800u + 478685077u, 0), 1);
  EXPECT_EQ(t.wYear, 2015);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 3);
  EXPECT_EQ(t.wHour, 8);
  ASSERT_EQ(xTime1970SysTime(&t, 946684800u + 489063600u, 0), 1);
  EXPECT_EQ(t.wHour, 12);  // summer time shown
  TSystemTime untouched = makeTime(2010, 1, 1);
  // One second before 2000 is refused, and the output is left as it was.
  EXPECT_EQ(xTime1970SysTime(&untouched, 946684799u, 0), 0);
  EXPECT_EQ(untouched.wYear, 2010);
}

TEST(DeviceTime, ToSystemTime) {
  struct Case {
    TSensorTime device;
    int milliseconds;
    int dayOfWeek;
  };
  const std::vector<Case> cases = {
      {{15, 3, 3, 8, 4, 37, 128, 2}, 500, 2},
      {{15, 3, 8, 8, 4, 37, 0, 7}, 0, 0},
      {{15, 3, 7, 8, 4, 37, 255, 6}, 996, 6},
      {{15, 3, 7, 8, 4, 37, 1, 1}, 3, 1},
  };
  for (const auto& c : cases) {
    TSystemTime s{};
    EXPECT_EQ(xSensorTimeSysTime(&c.device, &s), 1);
    EXPECT_EQ(s.wYear, 2015);
    EXPECT_EQ(s.wMonth, 3);
    EXPECT_EQ(s.wDay, c.device.day);
    EXPECT_EQ(s.wHour, 8);
    EXPECT_EQ(s.wMinute, 4);
    EXPECT_EQ(s.wSecond, 37);
    EXPECT_EQ(s.wMilliseconds, c.milliseconds);
    EXPECT_EQ(s.wDayOfWeek, c.dayOfWeek);
  }
}

TEST(DeviceTime, ImpossibleDateFromADeviceIsReported) {
  const std::vector<TSensorTime> bad = {
      {15, 0, 3, 8, 4, 37, 0, 2}, {15, 13, 3, 8, 4, 37, 0, 2}, {15, 2, 29, 0, 0, 0, 0, 1}, {15, 4, 0, 0, 0, 0, 0, 1}};
  for (const auto& d : bad) {
    TSystemTime s{};
    EXPECT_EQ(xSensorTimeSysTime(&d, &s), 0);
    // A refused device time leaves a system time that the conversion also reports as invalid.
    EXPECT_EQ(_TimeToSecond(&s, 1), IO_TIMESTAMP_INVALID);
  }
}

TEST(DeviceTime, FromSystemTime) {
  TSystemTime s = makeTime(2015, 3, 8, 23, 59, 58);
  s.wMilliseconds = 999;
  s.wDayOfWeek = 0;
  TSensorTime d{};
  // 999 ms gives 999 × 256 / 1000 = 255.7, which truncates to fraction 255. Weekday 0 is written
  // to the device as 7.
  EXPECT_EQ(xSysTimeSensorTime(&s, &d), 0);
  const TSensorTime expected{15, 3, 8, 23, 59, 58, 255, 7};
  EXPECT_EQ(0, memcmp(&d, &expected, sizeof d));

  s.wMilliseconds = 500;
  s.wDayOfWeek = 3;
  EXPECT_EQ(xSysTimeSensorTime(&s, &d), 3);
  EXPECT_EQ(d.fraction, 128);
  EXPECT_EQ(d.dayOfWeek, 3);

  s.wMilliseconds = 1500;  // out of range: the last fraction, not a wrap to 128
  xSysTimeSensorTime(&s, &d);
  // 1500 × 256 / 1000 = 384 would wrap to 128 in a byte; the conversion stops at 255 instead.
  EXPECT_EQ(d.fraction, 255);
}

TEST(DeviceTime, RoundTripThroughSystemTimeLosesAtMostOneFraction) {
  // Both directions truncate, so a fraction may come back one step lower.
  for (int fraction = 0; fraction < 256; ++fraction) {
    const TSensorTime d{24, 2, 29, 12, 30, 15, static_cast<uint8_t>(fraction), 4};
    TSystemTime s{};
    ASSERT_EQ(xSensorTimeSysTime(&d, &s), 1);
    TSensorTime back{};
    xSysTimeSensorTime(&s, &back);
    EXPECT_EQ(0, memcmp(&d, &back, 6));
    EXPECT_EQ(back.dayOfWeek, 4);
    EXPECT_LE(back.fraction, fraction);
    EXPECT_GE(back.fraction + 1, fraction);
  }
}

TEST(DeviceSeason, BetweenTimeZoneAndDevice) {
  TTimeZoneInformation zone{};
  zone.Bias = -180;
  zone.StandardName[0] = 'R';
  zone.DaylightDate.wMonth = 3;
  zone.DaylightDate.wDay = 5;
  zone.DaylightDate.wHour = 2;
  zone.DaylightDate.wMinute = 7;
  zone.StandardDate.wMonth = 10;
  zone.StandardDate.wDay = 5;
  zone.StandardDate.wHour = 3;
  TSensorSeason season{};
  // Only month, day and hour of the daylight and standard dates are carried over, in that order,
  // into the six bytes of a device season.
  ASSERT_EQ(xSysSeasonSensorSeason(&zone, &season), 1);
  const TSensorSeason expected{3, 5, 2, 10, 5, 3};
  EXPECT_EQ(0, memcmp(&season, &expected, sizeof season));

  const TSensorSeason changed{4, 1, 1, 11, 2, 4};
  ASSERT_EQ(xSensorSeasonSysSeason(&changed, &zone), 1);
  EXPECT_EQ(zone.DaylightDate.wMonth, 4);
  EXPECT_EQ(zone.DaylightDate.wDay, 1);
  EXPECT_EQ(zone.DaylightDate.wHour, 1);
  EXPECT_EQ(zone.StandardDate.wMonth, 11);
  EXPECT_EQ(zone.StandardDate.wDay, 2);
  EXPECT_EQ(zone.StandardDate.wHour, 4);
  EXPECT_EQ(zone.DaylightDate.wMinute, 7);  // other fields stay
  EXPECT_EQ(zone.Bias, -180);
  EXPECT_EQ(zone.StandardName[0], 'R');
}

}  // namespace
