#pragma once
// A device clock: the host's local time plus an offset that setting the
// clock changes. Device time travels as 8 bytes (year - 2000, month, day,
// hour, minute, second, 1/256 s, weekday with Monday = 1 .. Sunday = 7);
// stamps are seconds since 2000-01-01 of the device's own calendar.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace morvell::sim::transducer {

using DeviceTime = std::array<uint8_t, 8>;

class DeviceClock {
 public:
  using Clock = std::chrono::system_clock;

  explicit DeviceClock(std::chrono::seconds offset = {}, Clock::time_point now = Clock::now());

  Clock::time_point now(Clock::time_point host) const { return host + offset_; }
  DeviceTime timeAt(Clock::time_point host) const { return encode(now(host)); }
  // Sets the clock; false (and unchanged) when the bytes are no valid time.
  bool set(const uint8_t* bytes, Clock::time_point host);
  void setOffset(std::chrono::seconds offset) { offset_ = offset; }
  // The minute synchronisation: the clock jumps to the nearest whole minute.
  void roundToMinute(Clock::time_point host);
  std::chrono::system_clock::duration offset() const { return offset_; }

  DeviceTime powerOn() const { return encode(powerOn_); }
  DeviceTime powerOff() const { return encode(powerOff_); }

  // Seconds since 2000-01-01 00:00:00 of the device's calendar, and 1/256 s.
  uint32_t stamp2000(Clock::time_point host) const;
  uint8_t fraction(Clock::time_point host) const;

  static DeviceTime encode(Clock::time_point t);
  static std::optional<Clock::time_point> decode(const uint8_t* bytes);

 private:
  Clock::duration offset_;
  Clock::time_point powerOn_, powerOff_;
};

}  // namespace morvell::sim::transducer
