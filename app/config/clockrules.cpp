/*
 * Pure rules for the clock windows, with no device traffic. Some turn numbers into the texts the
 * windows show: the season lines, picked from the name tables through a bounds check, and the
 * PC-minus-device difference within the hour. The others compute values: how early a frame must
 * start at a line speed, the percentage of the minute synchronisation's wait, and the time records
 * built from Qt's local time or from the library's seconds-since-2000 conversion.
 */
#include "config/clockrules.h"

#include "config/clocktexts.h"

#include <cstdlib>
#include <iterator>

namespace morvell {

namespace {

// Any index outside the table, negative included, gives "Bad", which is also entry 0 of both
// tables, so month 0 and month 13 read alike.
const char* Named(const char* const* names, int count, int index) {
  return index >= 0 && index < count ? names[index] : clocktexts::kBad;
}

// Milliseconds since the start of the hour, at most 59*60000 + 59*1000 + 999 = 3,599,999, well
// inside int.
int MsWithinHour(const TSystemTime& t) { return t.wMinute * 60000 + t.wSecond * 1000 + t.wMilliseconds; }

}  // namespace

double LeadTimeMs(uint32_t speed) {
  // Speed 0 returns early because the division below would be by zero.
  if (speed == 0) return 0;
  // 18 bytes at speed*0.1 bytes per second (10 bits each), computed in double: 9600 gives
  // 18000/960 = 18.75 ms, so a lead of 981.25; 100 gives 1800 ms, negative, so 0.
  const double lead = 1000.0 - 18.0 * 1000.0 / (speed * 0.1);
  return lead > 0 ? lead : 0;
}

QString SeasonText(int month, int week, int hour) {
  // The hour is printed with %d as given and is not range-checked, unlike the month and week.
  return QString::asprintf(clocktexts::kSeasonFormat,
                           Named(clocktexts::kMonths, static_cast<int>(std::size(clocktexts::kMonths)), month),
                           Named(clocktexts::kWeeks, static_cast<int>(std::size(clocktexts::kWeeks)), week), hour);
}

std::pair<QString, QString> SeasonTexts(const TSensorSeason& s, bool transitionsOffText) {
  // Only the summer month is tested; the winter bytes are ignored when transitions are off.
  if (transitionsOffText && s.summerMonth == 0) {
    const QString off = QString::fromUtf8(clocktexts::kTransitionsOff);
    return {off, off};
  }
  return {SeasonText(s.summerMonth, s.summerWeek, s.summerHour), SeasonText(s.winterMonth, s.winterWeek, s.winterHour)};
}

QString DifferenceText(const TSystemTime& pc, const TSystemTime& device) {
  if (pc.wYear != device.wYear || pc.wMonth != device.wMonth || pc.wDay != device.wDay || pc.wHour != device.wHour)
    return QString::fromUtf8(clocktexts::kNoDifference);
  const int d = MsWithinHour(pc) - MsWithinHour(device);
  // d is PC minus device, so a device 5 ms ahead gives d = -5 and the sign "+", e.g. "+ 0 сек,5
  // мc".
  const QChar sign = d == 0 ? QLatin1Char(' ') : d < 0 ? QLatin1Char('+') : QLatin1Char('-');
  const int a = std::abs(d);
  // Milliseconds are not zero-padded: 1005 ms shows as "1 сек,5 мc".
  return QString(sign) + QLatin1Char(' ') + QString::number(a / 1000) + QString::fromUtf8(clocktexts::kSecondsUnit) +
         QString::number(a % 1000) + QString::fromUtf8(clocktexts::kMillisecondsUnit);
}

int MinuteSyncProgress(int start, int now) {
  // Any second outside 0..59 reports 0 rather than a percentage.
  if (start < 0 || start > 59 || now < 0 || now > 59) return 0;
  // The wait runs to second 59: a start at 10 waits 49 seconds, a start at 59 waits the full 60
  // for the next minute's 59.
  const int total = start < 59 ? 59 - start : 60;
  // The +60 keeps the elapsed count positive across the minute boundary: start 50, now 55 gives 5,
  // so 5*100/9 = 55 %.
  const int done = (now - start + 60) % 60;
  return done >= total ? 100 : done * 100 / total;
}

TSystemTime SystemTimeOf(const QDateTime& local) {
  const QDate d = local.date();
  const QTime t = local.time();
  TSystemTime s{};
  s.wYear = static_cast<uint16_t>(d.year());
  s.wMonth = static_cast<uint16_t>(d.month());
  // Qt numbers Monday 1 to Sunday 7; % 7 turns Sunday into 0 and leaves Monday..Saturday as 1..6.
  s.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
  s.wDay = static_cast<uint16_t>(d.day());
  s.wHour = static_cast<uint16_t>(t.hour());
  s.wMinute = static_cast<uint16_t>(t.minute());
  s.wSecond = static_cast<uint16_t>(t.second());
  s.wMilliseconds = static_cast<uint16_t>(t.msec());
  return s;
}

TSystemTime NextWholeSecond(const TSystemTime& time) {
  // The library counts whole seconds since 2000 without summer time, so adding one below steps the
  // calendar correctly across day, month and year ends.
  const uint32_t seconds = SystimeToTimestam2000WithOutDST(&time);
  TSystemTime next{};
  // An invalid time yields the all-zero record.
  if (seconds == IO_TIMESTAMP_INVALID) return next;
  Timestamp2000ToSystimeWithOutDST(&next, seconds + 1);
  next.wMilliseconds = 0;
  return next;
}

}  // namespace morvell
