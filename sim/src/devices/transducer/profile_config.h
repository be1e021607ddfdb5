#pragma once
// The profile journal's configuration (commands 48, 49) and its records.
// Command 48 part 1 (byte 0 = 1): bytes 1-4 the field mask, 5-6 the
// interval type (0 measurement periods, 1 seconds), 7-8 the record
// interval; part 2 (byte 0 = 2): bytes 1-2 the stop setpoint mask, 3-4 the
// records after a stop. Command 49 answers the 12 bytes of the five values.
// A record: the packed seven-byte time and a spare byte when the interval is
// in seconds, then the fields of the mask in bit order (bits 0-17 and 20:
// 2 bytes, 18 and 19: 4 bytes; bits 21-31 have no field), then the
// incompleteness byte.
#include <chrono>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "line/bytes.h"
#include "line/request.h"

namespace morvell::sim::transducer {

// What made-up profile records move around: the phase voltage and current
// of the working point, its power factor, and the frequency word as the
// firmware counts it (a function of hertz).
struct ProfileLevels {
  double voltage = 57.7;  // V
  double current = 2.5;   // A
  double powerFactor = 0.9;
  std::function<uint16_t(double hz)> frequencyWord = [](double hz) {
    return static_cast<uint16_t>(2457600.0 / hz + 0.5);
  };
};

struct ProfileConfig {
  uint32_t mask = 1;
  uint16_t intervalType = 0;
  uint16_t interval = 1;
  uint16_t stopMask = 0;
  uint16_t afterStop = 0;
  bool recording = true;  // commands 50 (start) and 51 (stop)

  // Bytes of one record of this layout.
  uint8_t recordSize() const;
  // Command 48: part 1 or 2 by byte 0; false for another part.
  bool write(const Request& r);
  // The 12 bytes of command 49.
  Bytes answer() const;
  // Record `i` of `count`, the last one at `end`: times an interval apart
  // (measurement periods taken as one second), values that change with i.
  Bytes record(uint32_t i, uint32_t count, std::chrono::system_clock::time_point end,
               const ProfileLevels& levels = {}) const;

  // Seed text "mask,type,interval,stop mask,after stop".
  static std::optional<ProfileConfig> parse(std::string_view text);
  std::string text() const;
};

}  // namespace morvell::sim::transducer
