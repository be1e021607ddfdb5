/*
 * Turns the analog output module's DAC modes into full scales, names and units, and converts
 * between 16-bit levels and typed values in thousandths of the full scale.
 */
#include "analogoutput.h"

#include <cmath>
#include <cstdio>

namespace morvell::modules {

int FullScale(int mode) {
  switch (mode) {
    case kMode4to20: return 16;
    case kMode0to20: return 20;
    case kMode0to24: return 24;
    default: return 10;
  }
}

std::string DacModeName(int mode) {
  switch (mode) {
    case kModeVoltage: return "0-10V";
    case kMode4to20: return "4-20mA";
    case kMode0to20: return "0-20mA";
    case kMode0to24: return "0-24mA";
    default: return {};
  }
}

std::string UnitName(int mode) { return mode == kModeVoltage ? "Вольт" : "Миллиампер"; }

std::string LevelText(uint16_t level, int mode) {
  // Level 32768 in mode 1 gives 32768 × 16 × 1000 / 65535 ≈ 8000.122.
  const double value = level == 0 ? 0.0 : static_cast<double>(level) * FullScale(mode) * 1000.0 / 65535.0;
  char text[32];
  std::snprintf(text, sizeof text, "%5.3f", value);
  return text;
}

std::optional<uint16_t> OutputCode(double value, int mode) {
  // NaN would pass the range check below, so it is refused first.
  if (std::isnan(value)) return std::nullopt;
  const double typed = std::trunc(value);
  const double limit = FullScale(mode) * 1000.0;
  if (typed < 0 || typed > limit) return std::nullopt;
  if (typed == 0) return uint16_t{0};
  // Value 5000.7 in mode 0: it is truncated to 5000 against a limit of 10000, and trunc(6.5535 ×
  // 5000) gives code 32767.
  const double code = std::trunc(65535.0 / limit * typed);
  // Keeps the code within 16 bits if the product lands just above 65535 at the limit.
  return static_cast<uint16_t>(code > 65535.0 ? 65535.0 : code);
}

}  // namespace morvell::modules
