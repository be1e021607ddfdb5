/*
 * Decodes the converter's raw answers into sensor readings and formats each reading as a list
 * line. It also converts typed setpoints, reference temperatures and PWM values into the module's
 * fixed-point fields, where one unit is 1/16 °C. The reads return an empty vector for an answer
 * that is too short, and the field conversions return an empty optional when out of range; only
 * the setpoint edits clamp instead.
 */
#include "temperaturelines.h"

#include "core/littleendian.h"
#include "rk3758texts.h"

#include <cmath>
#include <cstdio>

namespace morvell::rk3758 {
namespace {

// Reads the signed little-endian 16-bit word at byte `at`; callers check the answer's size first.
int16_t Le16(const std::vector<uint8_t>& b, size_t at) { return LoadLeS16(&b[at]); }

double Clamped(double typed, double outside) {
  // NaN, infinities and anything beyond ±2047.9375 give `outside` whatever their sign: 3000 and
  // -3000 both become 2047.9375 in the upper edit.
  if (!std::isfinite(typed) || typed > kLimit || typed < -kLimit) return outside;
  return RoundedSixteenth(typed);
}

}  // namespace

std::vector<TSensorReading> AddressedReadings(const std::vector<uint8_t>& answer, int n) {
  std::vector<TSensorReading> out;
  // A count of 0 or less, or fewer than n × 10 bytes, yields no readings at all.
  if (n <= 0 || answer.size() < static_cast<size_t>(n) * kRecordSize) return out;
  for (int i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(i) * kRecordSize;
    TSensorReading r;
    r.raw = Le16(answer, at);
    // Each 10-byte record holds the raw temperature in bytes 0–1 and the identifier in bytes 2–8;
    // byte 9 is nonzero when the sensor answered.
    for (size_t k = 0; k < r.id.size(); ++k) r.id[k] = answer[at + 2 + k];
    r.answered = answer[at + 9] != 0;
    r.addressed = true;
    out.push_back(r);
  }
  return out;
}

std::vector<TSensorReading> PlainReadings(const std::vector<uint8_t>& answer, int n) {
  std::vector<TSensorReading> out;
  if (n <= 0 || answer.size() < static_cast<size_t>(n) * 2 + 1) return out;
  // The answer bits follow the n temperature words; bit i is sensor i+1, e.g. 0x05 marks sensors 1
  // and 3.
  const uint8_t bits = answer[static_cast<size_t>(n) * 2];
  for (int i = 0; i < n; ++i) {
    TSensorReading r;
    r.raw = Le16(answer, static_cast<size_t>(i) * 2);
    // One byte of answer bits: sensors beyond the eighth have none.
    r.answered = i < 8 && (bits & (1u << i)) != 0;
    out.push_back(r);
  }
  return out;
}

std::string SensorLine(int number, const TSensorReading& reading, bool rounded, bool reversed) {
  const char* state = reading.answered ? texts::kOk : texts::kErr;
  // Raw 401 (0x0191) × 0.0625 is 25.0625.
  double t = reading.raw * kSixteenth;
  char buf[128];
  if (!reading.addressed) {
    // Plain lines ignore `rounded` and `reversed`.
    std::snprintf(buf, sizeof buf, texts::kPlainLine, number, t, state);
    return buf;
  }
  std::array<uint8_t, 7> id = reading.id;
  if (reversed) id = {id[6], id[5], id[4], id[3], id[2], id[1], id[0]};
  std::string format = texts::kAddressedLine;
  if (rounded) {
    // "%3.4f;%s" becomes "%3.1f;%s".
    format.replace(format.find(texts::kFullTail), std::string(texts::kFullTail).size(), texts::kRoundedTail);
    // Rounded to one decimal: 25.0625 × 10 = 250.625 rounds to 251, giving 25.1.
    t = std::round(t * 10) / 10;
  }
  // snprintf truncates the line at 128 bytes.
  std::snprintf(buf, sizeof buf, format.c_str(), number, id[0], id[1], id[2], id[3], id[4], id[5], id[6], t, state);
  return buf;
}

double RoundedSixteenth(double typed) { return std::round(typed * 16) / 16; }

double UpperLimit(double typed) { return Clamped(typed, kLimit); }
double LowerLimit(double typed) { return Clamped(typed, -kLimit); }

std::optional<std::array<uint8_t, 9>> LimitsBlock(double upper, double lower, int sensor) {
  if (sensor < 1 || sensor > 256) return std::nullopt;
  // The edits have already rounded to 1/16, so v × 16 is whole and trunc is exact; ±2047.9375 × 16
  // is ±32767, inside int16.
  const auto word = [](double v) { return static_cast<uint16_t>(static_cast<int16_t>(std::trunc(v * 16))); };
  const uint16_t u = word(UpperLimit(upper)), l = word(LowerLimit(lower));
  std::array<uint8_t, 9> block{};
  StoreLe16(&block[0], u);
  StoreLe16(&block[2], l);
  // Sensors 1..256 travel as 0..255, and LimitsOf adds the 1 back.
  block[4] = static_cast<uint8_t>(sensor - 1);
  return block;
}

TLimits LimitsOf(const std::array<uint8_t, 5>& a) {
  const auto value = [&a](size_t at) { return LoadLeS16(&a[at]); };
  // E.g. bytes 91 01 E8 FF 02 give 401/16 = 25.0625, -24/16 = -1.5 and sensor 3.
  return {value(0) * kSixteenth, value(2) * kSixteenth, a[4] + 1};
}

std::optional<int16_t> CalibrationValue(double reference) {
  if (!std::isfinite(reference)) return std::nullopt;
  const double scaled = std::round(reference * 16);
  // 2048 × 16 = 32768 is one past the largest int16 and is refused; -2048 gives -32768.
  if (scaled < -32768 || scaled > 32767) return std::nullopt;
  return static_cast<int16_t>(scaled);
}

std::optional<uint16_t> PwmValue(double typed) {
  if (!std::isfinite(typed)) return std::nullopt;
  const double v = std::trunc(typed);
  // Truncation toward zero: 1234.9 gives 1234, while 65536 and -1 are refused.
  if (v < 0 || v > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(v);
}

}  // namespace morvell::rk3758
