/*
 * Device time is host time plus offset_, plus a drift of ppm_ millionths of the host time elapsed
 * since anchor_. set() and setRatePpm() restart that drift at the host moment they are called.
 * With summer time off, every calendar comes from the host's local zone through localtime_r and
 * mktime, so it follows the host's own summer time. With it on, the device builds its standard
 * time as UTC-calendar seconds shifted by the host's standard zone and shows an hour more inside
 * the season window. Stamps always stay in standard time.
 */
#include "devices/transducer/device_clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace morvell::sim::transducer {
namespace {

std::tm localCalendar(DeviceClock::Clock::time_point t) {
  const std::time_t s = DeviceClock::Clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  return tm;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before, so a leap day falls at the
  // end of the counted year.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from 1 March: 1 March gives (0 + 2) / 5 + 0 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Each 400-year era is 146097 days, and the constant moves day 0 to 1970-01-01;
  // daysFromCivil(2000, 1, 1) gives 10957.
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The host zone's standard offset from UTC, seconds east.
int64_t standardZone() {
  // Computed once, on the first call: tzset fills the POSIX timezone global (seconds west), and
  // the negation gives seconds east; a later change of TZ is not seen.
  static const int64_t zone = [] {
    tzset();
    return -static_cast<int64_t>(timezone);
  }();
  return zone;
}

// A plain breakdown with no zone applied, used on seconds that already carry the device's zone.
std::tm utcCalendar(int64_t seconds) {
  const std::time_t s = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&s, &tm);
  return tm;
}

// Seconds of the UTC calendar at 00:00 of the `week`-th Sunday (5: the last) of a month.
int64_t sundayOf(int year, unsigned month, unsigned week) {
  const int64_t first = daysFromCivil(year, month, 1);
  // first % 7 lies in -6..6, so adding 11 keeps the sum non-negative for dates before 1970; day 0
  // gives 11 % 7 = 4, Thursday.
  const int firstWeekday = static_cast<int>(((first % 7) + 11) % 7);  // 0 = Sunday (1970-01-01 was a Thursday)
  // Example, March 2024: the 1st is a Friday (5), so the first Sunday is the 3rd and week 5 is the
  // 31st; a week 5 that runs past the month steps back seven days in the loop.
  int64_t day = first + (7 - firstWeekday) % 7 + 7 * (std::min(week, 5u) - 1);
  const int64_t next = month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
  while (day >= next) day -= 7;
  return day * 86400;
}

constexpr int64_t kHour = 3600;
constexpr int64_t kEpoch2000 = 946684800;

}  // namespace

DeviceClock::DeviceClock(std::chrono::seconds offset, Clock::time_point now)
    : offset_(offset), powerOn_(now + offset), powerOff_(now + offset - std::chrono::hours(1)), anchor_(now) {}

DeviceClock::Clock::time_point DeviceClock::now(Clock::time_point host) const {
  const auto drift = std::chrono::duration<double, std::micro>(host - anchor_).count() * ppm_ * 1e-6;
  return host + offset_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(drift));
}

void DeviceClock::setRatePpm(double ppm, Clock::time_point host) {
  offset_ = now(host) - host;
  anchor_ = host;
  ppm_ = ppm;
}

int64_t DeviceClock::standardSeconds(Clock::time_point host) const {
  return std::chrono::floor<std::chrono::seconds>(now(host)).time_since_epoch().count() + standardZone();
}

bool DeviceClock::summerAt(int64_t standard) const {
  const auto [m1, w1, h1, m2, w2, h2] = season_;
  // A season with a month out of range or week 0 means no summer at all, so sundayOf never sees
  // week 0.
  if (m1 < 1 || m1 > 12 || m2 < 1 || m2 > 12 || w1 < 1 || w2 < 1) return false;
  const int year = utcCalendar(standard).tm_year + 1900;
  const int64_t start = sundayOf(year, m1, w1) + h1 * kHour;
  // The winter hour is given in summer time, so one hour comes off to compare in standard time;
  // the default season ends at 02:00 standard on the last Sunday of October.
  const int64_t end = sundayOf(year, m2, w2) + h2 * kHour - kHour;
  // When start is not before end, the summer spans the new year and is everything outside the
  // window.
  return start < end ? standard >= start && standard < end : standard >= start || standard < end;
}

bool DeviceClock::inSummer(Clock::time_point host) const { return summer_ && summerAt(standardSeconds(host)); }

DeviceTime DeviceClock::timeAt(Clock::time_point host) const {
  if (!summer_) return encode(now(host));
  const int64_t standard = standardSeconds(host);
  const std::tm tm = utcCalendar(standard + (summerAt(standard) ? kHour : 0));
  // Only the fraction byte is kept; every other byte is overwritten from the standard calendar.
  DeviceTime t = encode(now(host));  // the fraction
  t[0] = static_cast<uint8_t>(tm.tm_year + 1900 - 2000);
  t[1] = static_cast<uint8_t>(tm.tm_mon + 1);
  t[2] = static_cast<uint8_t>(tm.tm_mday);
  t[3] = static_cast<uint8_t>(tm.tm_hour);
  t[4] = static_cast<uint8_t>(tm.tm_min);
  t[5] = static_cast<uint8_t>(tm.tm_sec);
  // tm_wday counts Sunday as 0; the device counts it as 7.
  t[7] = static_cast<uint8_t>(tm.tm_wday == 0 ? 7 : tm.tm_wday);
  return t;
}

DeviceTime DeviceClock::encode(Clock::time_point t) {
  const std::tm tm = localCalendar(t);
  const auto sub = t.time_since_epoch() - std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch());
  // Floored to 1/256 s: 0.5 s gives 500000 * 256 / 1000000 = 128.
  const auto frac = std::chrono::duration_cast<std::chrono::microseconds>(sub).count() * 256 / 1'000'000;
  return DeviceTime{
      static_cast<uint8_t>(tm.tm_year + 1900 - 2000),
      static_cast<uint8_t>(tm.tm_mon + 1),
      static_cast<uint8_t>(tm.tm_mday),
      static_cast<uint8_t>(tm.tm_hour),
      static_cast<uint8_t>(tm.tm_min),
      static_cast<uint8_t>(tm.tm_sec),
      static_cast<uint8_t>(frac),
      static_cast<uint8_t>(tm.tm_wday == 0 ? 7 : tm.tm_wday),
  };
}

std::optional<DeviceClock::Clock::time_point> DeviceClock::decode(const uint8_t* b) {
  // Day-of-month is checked only against 31, so mktime rolls 31 February over into March; the
  // weekday byte is ignored.
  if (b[1] < 1 || b[1] > 12 || b[2] < 1 || b[2] > 31 || b[3] > 23 || b[4] > 59 || b[5] > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = b[0] + 2000 - 1900;
  tm.tm_mon = b[1] - 1;
  tm.tm_mday = b[2];
  tm.tm_hour = b[3];
  tm.tm_min = b[4];
  tm.tm_sec = b[5];
  // Lets mktime choose the host's summer or standard offset for that local time.
  tm.tm_isdst = -1;
  const std::time_t s = std::mktime(&tm);
  if (s == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(s) + std::chrono::microseconds(b[6] * 1'000'000LL / 256);
}

bool DeviceClock::set(const uint8_t* bytes, Clock::time_point host) {
  auto t = decode(bytes);
  if (!t) return false;
  // Decoding first still rejects invalid bytes when summer time is on, even though its result is
  // then replaced.
  if (summer_) {
    // The time shown, as a UTC calendar; an hour back in summer gives the standard time.
    const int64_t shown = daysFromCivil(bytes[0] + 2000, bytes[1], bytes[2]) * 86400 + bytes[3] * kHour +
                          bytes[4] * 60 + bytes[5];
    // A shown time whose hour-earlier moment lies in summer was shown in summer time, so the hour
    // comes off.
    const int64_t standard = summerAt(shown - kHour) ? shown - kHour : shown;
    t = Clock::time_point(std::chrono::seconds(standard - standardZone())) +
        std::chrono::microseconds(bytes[6] * 1'000'000LL / 256);
  }
  offset_ = *t - host;
  // The drift restarts from zero at this moment; the rate itself is kept.
  anchor_ = host;
  return true;
}

uint32_t DeviceClock::stamp2000(Clock::time_point host) const {
  // In summer mode the stamp is standard time, so it has no jump at the season changes.
  if (summer_) return static_cast<uint32_t>(standardSeconds(host) - kEpoch2000);
  const std::tm tm = localCalendar(now(host));
  const int64_t days = daysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                     static_cast<unsigned>(tm.tm_mday)) -
                       daysFromCivil(2000, 1, 1);
  // Host local calendar fields taken as plain seconds, so this stamp jumps with the host's summer
  // time; times before 2000 wrap in the cast.
  return static_cast<uint32_t>(days * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

uint8_t DeviceClock::fraction(Clock::time_point host) const { return encode(now(host))[6]; }

bool DeviceClock::setPowerOn(const DeviceTime& t) {
  const auto p = decode(t.data());
  // On invalid bytes the stored time stays unchanged.
  if (p) powerOn_ = *p;
  return p.has_value();
}

bool DeviceClock::setPowerOff(const DeviceTime& t) {
  const auto p = decode(t.data());
  if (p) powerOff_ = *p;
  return p.has_value();
}

std::optional<DeviceTime> DeviceClock::parseText(std::string_view text) {
  unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string copy(text);
  // A character after the seconds makes sscanf return 7, so text with anything trailing is
  // rejected.
  if (std::sscanf(copy.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  if (y < 2000 || y > 2255) return std::nullopt;
  const DeviceTime raw{static_cast<uint8_t>(y - 2000), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
                       static_cast<uint8_t>(h), static_cast<uint8_t>(mi), static_cast<uint8_t>(s), 0, 0};
  const auto t = decode(raw.data());
  if (!t) return std::nullopt;
  // Re-encoding fills in the weekday and gives the real calendar date of a normalised day such as
  // 31 February.
  return encode(*t);
}

std::string DeviceClock::text(const DeviceTime& t) {
  char b[32];
  // Fraction and weekday are not printed.
  std::snprintf(b, sizeof b, "%04u-%02u-%02u %02u:%02u:%02u", t[0] + 2000u, t[1], t[2], t[3], t[4], t[5]);
  return b;
}

void DeviceClock::roundToMinute(Clock::time_point host) {
  using std::chrono::minutes;
  const auto device = now(host).time_since_epoch();
  // Rounds to the nearest minute of the device's own timeline: 12:00:40 becomes 12:01:00, so
  // offset_ gains 20 s, while anchor_ and the drift carry on unchanged.
  const auto nearest = std::chrono::round<minutes>(device);
  offset_ += std::chrono::duration_cast<Clock::duration>(nearest - device);
}

}  // namespace morvell::sim::transducer
