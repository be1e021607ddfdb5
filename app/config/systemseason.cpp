/*
 * Builds a device season record from a Qt time zone. It scans one UTC calendar year of transitions
 * and takes the first change into summer time and the first back to standard. For each change it
 * stores the month, the week of the month and the local hour before the change. SeasonForSet then
 * trims that record to what the identified device accepts.
 */
#include "config/systemseason.h"

#include "io4710/identity.h"

#include <QDateTime>

namespace morvell {

namespace {

// Month, week of the month and hour of the local time just before a change.
void PutTransition(const QTimeZone& zone, const QDateTime& atUtc, uint8_t* out) {
  // The offset one second before the change is the one in force before it. For example, a change
  // at 01:00 UTC under +1 h gives hour 2.
  const int before = zone.offsetFromUtc(atUtc.addSecs(-1));
  const QDateTime local = atUtc.toUTC().addSecs(before);
  const QDate day = local.date();
  // Days 1-7 give week 1, days 8-14 week 2, and so on. Any day in the month's last seven gives 5.
  // For March, the 25th: 32 > 31 gives 5, and the 24th: 23 / 7 + 1 gives 4.
  const int week = day.day() + 7 > day.daysInMonth() ? 5 : (day.day() - 1) / 7 + 1;
  out[0] = static_cast<uint8_t>(day.month());
  out[1] = static_cast<uint8_t>(week);
  out[2] = static_cast<uint8_t>(local.time().hour());
}

}  // namespace

TSensorSeason SystemSeason(const QTimeZone& zone, int year) {
  TSensorSeason season{};
  if (!zone.isValid() || !zone.hasDaylightTime()) return season;
  const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
  bool summer = false, winter = false;
  uint8_t bytes[6] = {};
  // The query starts one second early; the filter keeps only changes in [from, to).
  for (const QTimeZone::OffsetData& t : zone.transitions(from.addSecs(-1), to)) {
    if (t.atUtc < from || t.atUtc >= to) continue;
    if (t.daylightTimeOffset > 0 && !summer) {
      PutTransition(zone, t.atUtc, bytes);
      summer = true;
    } else if (t.daylightTimeOffset == 0 && !winter) {
      PutTransition(zone, t.atUtc, bytes + 3);
      winter = true;
    }
  }
  // Both changes make a rule; a zone that changed its offset once (a new
  // standard time) makes none.
  if (!summer || !winter) return season;
  season = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
  return season;
}

TSensorSeason CurrentSystemSeason() {
  return SystemSeason(QTimeZone::systemTimeZone(), QDate::currentDate().year());
}

TSensorSeason SeasonForSet(const TSensorSeason& pc, bool transitions, const TSensorType& identity) {
  if (transitions) return pc;
  TSensorSeason s = pc;
  s.summerMonth = s.summerWeek = s.summerHour = 0;
  // Only a 0x17-series identity keeps the winter bytes; every other device gets all zeros.
  if (Is4710Model17Ver10(&identity, 0) != 1) s = TSensorSeason{};
  return s;
}

}  // namespace morvell
