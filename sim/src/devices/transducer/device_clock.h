#pragma once
// A device clock: the host's local time plus an offset that setting the
// clock changes, running fast or slow by a rate error (ppm) counted from the
// last setting. With summer time on, the device keeps its own standard time
// (the host zone's, without the host's summer time) and shows it an hour
// ahead between the changes of its season block (summer month, week, hour,
// winter month, week, hour; week 5 = the last Sunday; the summer hour in
// standard time, the winter hour in summer time); stamps stay standard time. Device time travels as 8 bytes (year - 2000, month, day,
// hour, minute, second, 1/256 s, weekday with Monday = 1 .. Sunday = 7);
// stamps are seconds since 2000-01-01 of the device's own calendar.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvell::sim::transducer {

using DeviceTime = std::array<uint8_t, 8>;

class DeviceClock {
 public:
  using Clock = std::chrono::system_clock;

  explicit DeviceClock(std::chrono::seconds offset = {}, Clock::time_point now = Clock::now());

  Clock::time_point now(Clock::time_point host) const;
  DeviceTime timeAt(Clock::time_point host) const;
  // Sets the clock; false (and unchanged) when the bytes are no valid time.
  bool set(const uint8_t* bytes, Clock::time_point host);
  void setOffset(std::chrono::seconds offset) { offset_ = offset; }
  // To the host's clock's resolution (a clock set that starts its second on arrival).
  void setExactOffset(Clock::duration offset) { offset_ = offset; }
  // Parts per million the clock gains (negative: loses) against the host's.
  void setRatePpm(double ppm, Clock::time_point host = Clock::now());
  double ratePpm() const { return ppm_; }
  void setSummerTime(bool on) { summer_ = on; }
  bool summerTime() const { return summer_; }
  void setSeason(const std::array<uint8_t, 6>& season) { season_ = season; }
  // True when the device shows summer time at `host`.
  bool inSummer(Clock::time_point host) const;
  // The minute synchronisation: the clock jumps to the nearest whole minute.
  void roundToMinute(Clock::time_point host);
  std::chrono::system_clock::duration offset() const { return offset_; }

  DeviceTime powerOn() const { return encode(powerOn_); }
  DeviceTime powerOff() const { return encode(powerOff_); }
  // The last power-on and power-off times, as device times; false for a time that is none.
  bool setPowerOn(const DeviceTime& t);
  bool setPowerOff(const DeviceTime& t);
  // "YYYY-MM-DD HH:MM:SS" as a device time (weekday and fraction filled in).
  static std::optional<DeviceTime> parseText(std::string_view text);
  static std::string text(const DeviceTime& t);

  // Seconds since 2000-01-01 00:00:00 of the device's calendar, and 1/256 s.
  uint32_t stamp2000(Clock::time_point host) const;
  uint8_t fraction(Clock::time_point host) const;

  static DeviceTime encode(Clock::time_point t);
  static std::optional<Clock::time_point> decode(const uint8_t* bytes);

 private:
  // The device's standard time as seconds of a UTC calendar.
  int64_t standardSeconds(Clock::time_point host) const;
  bool summerAt(int64_t standard) const;

  Clock::duration offset_;
  Clock::time_point powerOn_, powerOff_;
  Clock::time_point anchor_;  // where the rate error starts counting
  double ppm_ = 0;
  bool summer_ = false;
  std::array<uint8_t, 6> season_{3, 5, 2, 10, 5, 3};
};

}  // namespace morvell::sim::transducer
