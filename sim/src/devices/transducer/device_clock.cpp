#include "devices/transducer/device_clock.h"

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
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

DeviceClock::DeviceClock(std::chrono::seconds offset, Clock::time_point now)
    : offset_(offset), powerOn_(now + offset), powerOff_(now + offset - std::chrono::hours(1)) {}

DeviceTime DeviceClock::encode(Clock::time_point t) {
  const std::tm tm = localCalendar(t);
  const auto sub = t.time_since_epoch() - std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch());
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
  if (b[1] < 1 || b[1] > 12 || b[2] < 1 || b[2] > 31 || b[3] > 23 || b[4] > 59 || b[5] > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = b[0] + 2000 - 1900;
  tm.tm_mon = b[1] - 1;
  tm.tm_mday = b[2];
  tm.tm_hour = b[3];
  tm.tm_min = b[4];
  tm.tm_sec = b[5];
  tm.tm_isdst = -1;
  const std::time_t s = std::mktime(&tm);
  if (s == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(s) + std::chrono::microseconds(b[6] * 1'000'000LL / 256);
}

bool DeviceClock::set(const uint8_t* bytes, Clock::time_point host) {
  const auto t = decode(bytes);
  if (!t) return false;
  offset_ = *t - host;
  return true;
}

uint32_t DeviceClock::stamp2000(Clock::time_point host) const {
  const std::tm tm = localCalendar(now(host));
  const int64_t days = daysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                     static_cast<unsigned>(tm.tm_mday)) -
                       daysFromCivil(2000, 1, 1);
  return static_cast<uint32_t>(days * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

uint8_t DeviceClock::fraction(Clock::time_point host) const { return encode(now(host))[6]; }

void DeviceClock::roundToMinute(Clock::time_point host) {
  using std::chrono::minutes;
  const auto device = now(host).time_since_epoch();
  const auto nearest = std::chrono::round<minutes>(device);
  offset_ += std::chrono::duration_cast<Clock::duration>(nearest - device);
}

}  // namespace morvell::sim::transducer
