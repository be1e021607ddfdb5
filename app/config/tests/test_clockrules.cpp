// The clock windows' rules on their own: lead time by line speed, season and
// difference texts, the PC's season rule from a time zone, the record the set
// writes, and the send instants on a fake clock.
#include "config/clockrules.h"
#include "config/minutesync.h"
#include "config/pcclock.h"
#include "config/systemseason.h"
#include "fakepcclock.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace morvell {
namespace {

using testing::TFakePcClock;

// Fields not named here, wDayOfWeek among them, stay zero.
TSystemTime Time(int y, int mo, int d, int h, int mi, int s, int ms) {
  TSystemTime t{};
  t.wYear = y, t.wMonth = mo, t.wDay = d, t.wHour = h, t.wMinute = mi, t.wSecond = s, t.wMilliseconds = ms;
  return t;
}

// Seasons are compared as raw bytes, widened to int so gtest prints numbers rather than
// characters.
std::vector<int> Bytes(const TSensorSeason& s) {
  const auto* b = reinterpret_cast<const uint8_t*>(&s);
  return {b, b + sizeof s};
}

TEST(ClockRules, LeadTimeByLineSpeed) {
  const struct {
    uint32_t speed;
    double lead;
  } cases[] = {{9600, 981.25}, {1200, 850}, {115200, 998.4375}, {0, 0}, {150, 0}};
  // Every case fits 1000 - 180000/speed ms: 9600 gives 1000 - 18.75 = 981.25, and 1200 gives 850.
  // At 150 baud that sum is -200, yet 0 is expected, as for speed 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadTimeMs(c.speed), c.lead) << c.speed;
}

TEST(ClockRules, SeasonTexts) {
  // The arguments are month, week and hour; week 5 is the last Sunday and 1 the first.
  EXPECT_EQ(SeasonText(3, 5, 2), QString::fromUtf8("Март, последнее воскресенье в 2:00"));
  EXPECT_EQ(SeasonText(10, 1, 3), QString::fromUtf8("Октябрь, первое воскресенье в 3:00"));
  // Out of the tables' range, and the sentinel entries.
  EXPECT_EQ(SeasonText(13, 6, 2), QString::fromUtf8("Bad, Bad воскресенье в 2:00"));
  EXPECT_EQ(SeasonText(0, 0, 0), QString::fromUtf8("Bad, Bad воскресенье в 0:00"));
  EXPECT_EQ(SeasonText(-1, 2, 4), QString::fromUtf8("Bad, второе воскресенье в 4:00"));

  // A device without transitions, whatever its winter bytes hold.
  const TSensorSeason off{0, 5, 2, 10, 5, 3};
  // A zero start month turns transitions off, and with the device flag set both texts say so. The
  // same record shown for the PC still gives its end.
  const auto device = SeasonTexts(off, true);
  EXPECT_EQ(device.first, QString::fromUtf8("Переход запрещен."));
  EXPECT_EQ(device.second, QString::fromUtf8("Переход запрещен."));
  // The PC's record is shown as it is.
  EXPECT_EQ(SeasonTexts(off, false).second, QString::fromUtf8("Октябрь, последнее воскресенье в 3:00"));
  const auto on = SeasonTexts(TSensorSeason{3, 5, 2, 10, 5, 3}, true);
  EXPECT_EQ(on.first, SeasonText(3, 5, 2));
  EXPECT_EQ(on.second, SeasonText(10, 5, 3));
}

TEST(ClockRules, DifferenceTexts) {
  const TSystemTime pc = Time(2026, 12, 13, 10, 20, 30, 0);
  const struct {
    TSystemTime device;
    const char* text;
  } cases[] = {
      {Time(2026, 12, 13, 10, 20, 29, 995), "- 0 сек,5 мc"},     // behind
      {Time(2026, 12, 13, 10, 20, 31, 250), "+ 1 сек,250 мc"},   // ahead
      {Time(2026, 12, 13, 10, 20, 30, 0), "  0 сек,0 мc"},       // equal
      {Time(2026, 12, 13, 10, 0, 0, 0), "- 1230 сек,0 мc"},      // minutes count
      {Time(2026, 12, 13, 9, 59, 59, 999), "9999"},               // another hour
      {Time(2026, 12, 14, 10, 20, 30, 0), "9999"},                // another day
      {Time(2025, 12, 13, 10, 20, 30, 0), "9999"},                // another year
  };
  // The text gives device minus PC in seconds and milliseconds with a sign, blank when equal.
  // Minutes fold into seconds, so 20:30 behind gives -1230 s, and any other hour, day or year
  // gives "9999".
  for (const auto& c : cases) EXPECT_EQ(DifferenceText(pc, c.device), QString::fromUtf8(c.text)) << c.text;
  // The unit's last letter is the Latin c.
  EXPECT_TRUE(DifferenceText(pc, pc).endsWith(QLatin1Char('c')));
}

TEST(ClockRules, MinuteSyncProgressNeverDividesByZero) {
  const struct {
    int start, now, percent;
  } cases[] = {{0, 0, 0}, {0, 29, 49}, {30, 58, 96}, {58, 58, 0}, {58, 59, 100},
               {59, 59, 0}, {59, 0, 1}, {59, 29, 50}, {59, 58, 98}, {10, 5, 100}, {60, 1, 0}};
  // Within a minute the percent is seconds passed over seconds left to second 59, truncated: start
  // 30, now 58 gives 28/29 = 96. Start 59 counts the whole following minute, so now 29 gives 30/60
  // = 50. A now before the start gives 100, and start 60 gives 0.
  for (const auto& c : cases) EXPECT_EQ(MinuteSyncProgress(c.start, c.now), c.percent) << c.start << " " << c.now;
}

TEST(ClockRules, NextWholeSecondByTheCalendar) {
  const struct {
    TSystemTime from, next;
    int dayOfWeek;
  } cases[] = {
      {Time(2024, 2, 28, 23, 59, 59, 500), Time(2024, 2, 29, 0, 0, 0, 0), 4},
      {Time(2023, 12, 31, 23, 59, 59, 999), Time(2024, 1, 1, 0, 0, 0, 0), 1},
      {Time(2026, 3, 29, 1, 59, 59, 5), Time(2026, 3, 29, 2, 0, 0, 0), 0},  // no summer-time jump
  };
  // The step is plain calendar arithmetic: it crosses a leap day and a year end, and takes 2:00 on
  // a spring-forward Sunday as it is. wDayOfWeek counts from Sunday as 0.
  for (const auto& c : cases) {
    const TSystemTime n = NextWholeSecond(c.from);
    EXPECT_EQ(std::make_tuple(n.wYear, n.wMonth, n.wDay, n.wHour, n.wMinute, n.wSecond, n.wMilliseconds),
              std::make_tuple(c.next.wYear, c.next.wMonth, c.next.wDay, c.next.wHour, c.next.wMinute, c.next.wSecond,
                              c.next.wMilliseconds));
    EXPECT_EQ(n.wDayOfWeek, c.dayOfWeek);
  }
}

TEST(ClockRules, SeasonOfATimeZone) {
  const struct {
    const char* zone;
    TSensorSeason season;
  } cases[] = {
      {"Europe/Berlin", {3, 5, 2, 10, 5, 3}},
      {"Europe/Moscow", {0, 0, 0, 0, 0, 0}},  // no summer time since 2011
      {"America/New_York", {3, 2, 2, 11, 1, 2}},
      {"Australia/Sydney", {10, 1, 2, 4, 1, 3}},
      {"Asia/Tokyo", {0, 0, 0, 0, 0, 0}},
      {"UTC", {0, 0, 0, 0, 0, 0}},
  };
  // Each season is start month, week and hour, then end month, week and hour, for 2026. Zones
  // without summer time give all zeros, and the southern zone starts in October and ends in April.
  for (const auto& c : cases) {
    const QTimeZone zone(c.zone);
    ASSERT_TRUE(zone.isValid()) << c.zone;
    EXPECT_EQ(Bytes(SystemSeason(zone, 2026)), Bytes(c.season)) << c.zone;
  }
}

TEST(ClockRules, SeasonWrittenBySet) {
  const TSensorSeason pc{3, 5, 2, 10, 5, 3};
  TSensorType series17{};
  series17.model = 0x4710;
  series17.variant = 0x17;
  series17.version = 12;
  TSensorType other = series17;
  other.variant = 0x18;
  // With the flag set, the PC's record goes out whole. With it clear, variant 0x17 version 12
  // keeps only the season's end with its start zeroed, and the other variant gets all zeros.
  EXPECT_EQ(Bytes(SeasonForSet(pc, true, other)), Bytes(pc));
  EXPECT_EQ(Bytes(SeasonForSet(pc, false, series17)), Bytes(TSensorSeason{0, 0, 0, 10, 5, 3}));
  EXPECT_EQ(Bytes(SeasonForSet(pc, false, other)), Bytes(TSensorSeason{}));
}

// The frame starts lead - m after the reading that saw the second change, and
// carries the next whole second.
TEST(ClockRules, SendInstantOnAWholeSecond) {
  const struct {
    double granularity, phase;  // how the PC's clock is read
    double startMs;             // where in the second the wait starts
    uint32_t speed;
    double afterReading;  // frame start after the reading in the new second
  } cases[] = {
      {10, 5, 400, 9600, 976.25},  // the change seen 5 ms late
      {1, 0, 400, 9600, 981.25},
      {1, 0, 999, 1200, 850},
      {1, 0, 0, 115200, 998.4375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterReading);
    const QDateTime start(QDate(2026, 12, 31), QTime(23, 59, 58).addMSecs(static_cast<int>(c.startMs)));
    TFakePcClock clock(start);
    clock.SetGranularity(c.granularity, c.phase);
    const double toChange = 1000 - c.startMs;
    const auto sent = WaitForSendInstant(clock, LeadTimeMs(c.speed));
    ASSERT_TRUE(sent);
    // The coarse clock first shows the new second at the next multiple of the granularity past the
    // phase. With granularity 10, phase 5 and 600 ms to the change, that is 5 + ceil(595/10)*10 =
    // 605. The frame starts 976.25 later, at 1581.25, still exactly the 981.25 lead past the true
    // change.
    const double seenAt = c.phase + std::ceil((toChange - c.phase) / c.granularity) * c.granularity;
    EXPECT_NEAR(clock.Elapsed(), seenAt + c.afterReading, 0.05);
    // The frame carries the whole second that follows the send, here the start of the new year.
    EXPECT_EQ(std::make_tuple(sent->wYear, sent->wMonth, sent->wDay, sent->wHour, sent->wMinute, sent->wSecond,
                              sent->wMilliseconds),
              std::make_tuple(2027, 1, 1, 0, 0, 0, 0));
  }
}

TEST(ClockRules, SendInstantWaitEndsWhenStopped) {
  TFakePcClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 100)));
  int asked = 0;
  // The stop check returns true on its fourth call, and the wait ends with nothing to send.
  EXPECT_FALSE(WaitForSendInstant(clock, 981.25, [&] { return ++asked > 3; }));
}

TEST(ClockRules, MinuteSyncSendsBeforeTheWholeMinute) {
  const struct {
    int second, ms;
    double sendAtMsOfMinute;  // 59 s + lead, of the minute the send falls in
    double minElapsedMs;
  } cases[] = {
      {30, 200, 59981.25, 29000},
      {58, 500, 59981.25, 500},
      {59, 300, 59981.25, 59000},  // waits for the following minute
      {0, 0, 59981.25, 59000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    TFakePcClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 20, c.second, c.ms)));
    std::vector<int> progress;
    double sentAt = -1;
    TMinuteSyncHooks hooks;
    hooks.progress = [&](int p) { progress.push_back(p); };
    hooks.send = [&] {
      sentAt = clock.MsOfMinute();
      return true;
    };
    // At 9600 baud the send lands at 59 s plus the 981.25 ms lead. A start already in second 59,
    // or at 0 s, waits about a minute; one at 58.5 s waits about half a second; none reaches 61 s.
    EXPECT_EQ(RunMinuteSync(clock, LeadTimeMs(9600), hooks), TMinuteSyncResult::Sent);
    EXPECT_NEAR(sentAt, c.sendAtMsOfMinute, 0.05);
    EXPECT_GE(clock.Elapsed(), c.minElapsedMs);
    EXPECT_LT(clock.Elapsed(), 61000);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // Progress opens at 0, closes at 100 and never goes back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  }
}

TEST(ClockRules, MinuteSyncStopSendsNothing) {
  TFakePcClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 20, 5)));
  bool sent = false;
  int rounds = 0;
  std::vector<int> progress;
  TMinuteSyncHooks hooks;
  // Stopping on the 101st check ends the run before any send; progress is reported more than twice
  // and is still 0 at its last report.
  hooks.stopped = [&] { return ++rounds > 100; };
  hooks.progress = [&](int p) { progress.push_back(p); };
  hooks.send = [&] { return sent = true; };
  EXPECT_EQ(RunMinuteSync(clock, LeadTimeMs(9600), hooks), TMinuteSyncResult::Stopped);
  EXPECT_FALSE(sent);
  EXPECT_EQ(progress.back(), 0);
  EXPECT_GT(progress.size(), 2u);
}

}  // namespace
}  // namespace morvell
