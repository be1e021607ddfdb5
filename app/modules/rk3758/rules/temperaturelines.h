// The temperature converter's Qt-free rules: the sensor records of its two
// reads, the list lines they show, the setpoint edits and block, and the
// temperature calibration value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvell::rk3758 {

inline constexpr double kSixteenth = 0.0625;
inline constexpr double kLimit = 2047.9375;  // the largest setpoint, °C
inline constexpr int kRecordSize = 10;       // one sensor of the addressed read
inline constexpr int kMaxAddressed = 25;     // sensors one addressed read carries
inline constexpr int kMaxPlain = 125;        // sensors one plain read carries

struct TSensorReading {
  int16_t raw = 0;                  // 1/16 °C
  std::array<uint8_t, 7> id{};      // as the module sends it
  bool answered = false;
  bool addressed = false;           // from the addressed read (the plain one has no identifier)
};

// The n sensors of an addressed answer (n × 10 bytes) and of a plain one
// (n × 2 bytes, then the answer bits); empty when the answer is too short.
std::vector<TSensorReading> AddressedReadings(const std::vector<uint8_t>& answer, int n);
std::vector<TSensorReading> PlainReadings(const std::vector<uint8_t>& answer, int n);

// The list line of sensor `number` (from 1). Addressed:
// "%.2d;%.2X…%.2X;%3.4f;%s" with the identifier from its last byte to its
// first (`reversed`) or from its first to its last, "OK" or "ERR"; with
// `rounded` the temperature is rounded to one decimal and shown "%3.1f".
// Plain: "%.2d; ;%3.4f;%s".
std::string SensorLine(int number, const TSensorReading& reading, bool rounded, bool reversed);

// A setpoint as typed: rounded to 1/16 °C; outside ±2047.9375 it becomes
// 2047.9375 in the upper edit and −2047.9375 in the lower one.
double UpperLimit(double typed);
double LowerLimit(double typed);
// Module command 138: upper × 16 and lower × 16 (signed 16 bits, low byte
// first), the controlling sensor − 1. None for a sensor outside 1..256.
std::optional<std::array<uint8_t, 9>> LimitsBlock(double upper, double lower, int sensor);
struct TLimits {
  double upper = 0;
  double lower = 0;
  int sensor = 1;
};
// Command 139's 5 bytes.
TLimits LimitsOf(const std::array<uint8_t, 5>& answer);

// The reference temperature rounded to 1/16 °C, and its 16-bit field
// (value × 16); none outside −2048..2047.9375.
double RoundedSixteenth(double typed);
std::optional<int16_t> CalibrationValue(double reference);
// The PWM value of the calibration by current: truncated; none outside 0..65535.
std::optional<uint16_t> PwmValue(double typed);

}  // namespace morvell::rk3758
