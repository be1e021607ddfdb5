/*
 * Converts raw device readings to engineering values and back, choosing the scale from the device
 * identity's variant, version and model. The frequency and analog converters pick their formula
 * through the private variant lists below. hasFineSums and hasWideMinMax tell other code which
 * devices send finer or wider blocks. Conversions back to raw values go through truncateToInt, so
 * out-of-range results saturate.
 */
#include "decode_scale.h"

#include <cmath>
#include <limits>

#include "identity_checks.h"

namespace io4710::decode {
namespace {

// For these variants the frequency word is a period count of the clock, so the frequency is the
// clock rate divided by it.
bool frequencyByPeriod(uint8_t variant) {
  switch (variant) {
    case 0x00:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x17:
    case 0x18:
    case 0x21: return true;
    default: return false;
  }
}

bool analogByPlainScale(int variant) { return variant == 0x00 || variant == 0x03 || variant == 0x04; }

// Example: a raw period of 49152 gives 2457600 / 49152 = 50 Hz.
constexpr double kPeriodClockHz = 2457600.0;
constexpr double kPlainAnalogScale = 183.7308;
constexpr double kAnalog5Scale = 182.7;
constexpr double kAnalog20Scale = 45.674;

}  // namespace

// NaN and both bounds are checked before the cast, because converting an out-of-range double to
// int32_t is undefined. For example, 3e9 gives INT32_MAX and -7.9 gives -7.
int32_t truncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

bool hasFineSums(const identity::Identity& id) {
  return id.variant == 0x18 || (id.variant == 0x05 && id.version >= 20) || id.model == identity::kModel0517;
}

bool hasWideMinMax(const identity::Identity& id) {
  return id.variant == 0x18 || id.variant == 0x05 || (id.variant == 0x17 && id.version >= 23) ||
         id.model == identity::kModel0517;
}

// Zero returns 0 before either formula is chosen, which also keeps the period division from
// dividing by zero. When is4710Model17LowVer holds, the raw value is scaled by 0.001. Variants
// outside the period list give 0.
double frequency(uint16_t raw, const identity::Identity& id) {
  if (raw == 0) return 0.0;
  if (identity::is4710Model17LowVer(id, 10)) return raw * 0.001;
  if (frequencyByPeriod(id.variant)) return kPeriodClockHz / raw;
  return 0.0;
}

// For variant 0x17 with a nonzero kind, only kind 5 or 20 converts and any other kind gives 0.
// Otherwise only the plain-scale variants convert. Example: kind 20 and raw 1827 give 1827 /
// 45.674 * 0.25 ≈ 10.0 mA.
double analogCurrent(uint16_t raw, int variant, int kind) {
  if (kind != 0 && variant == 0x17) {
    if (kind == 5) return raw / kAnalog5Scale * 0.25;
    if (kind == 20) return raw / kAnalog20Scale * 0.25;
    return 0.0;
  }
  return analogByPlainScale(variant) ? raw / kPlainAnalogScale : 0.0;
}

// Multiplying by scale * 4 undoes analogCurrent's division by the scale and its factor 0.25. For
// example, 10.0 mA at kind 20 gives truncate(1826.96) = 1826.
int32_t analogCurrentRaw(double milliamperes, int variant, int kind) {
  if (kind != 0 && variant == 0x17) {
    if (kind == 5) return truncateToInt(milliamperes * kAnalog5Scale * 4);
    if (kind == 20) return truncateToInt(milliamperes * kAnalog20Scale * 4);
    return 0;
  }
  if (analogByPlainScale(variant)) return truncateToInt(milliamperes * kPlainAnalogScale);
  if (variant == 0x17) return truncateToInt(milliamperes * 1000);
  return 0;
}

// A zero current or voltage gives 0 rather than a division by zero.
double powerFactor(double current, double voltage, double power) {
  const double apparent = current * voltage;
  return apparent == 0.0 ? 0.0 : power / apparent;
}

}  // namespace io4710::decode
