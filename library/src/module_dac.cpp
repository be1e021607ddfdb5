// Analog output codes: engineering value to the 16-bit DAC code and back.
#include <cmath>

#include "io4710/modules.h"

namespace {

constexpr double kCodeSpan = 65535.0;

double fullScale(int32_t range) {
  switch (range) {
    case 0: return 10;
    case 1: return 16;
    case 2: return 20;
    case 3: return 24;
    default: return 5;
  }
}

}  // namespace

IO4710_API int32_t rkGetDACValue(int32_t range, double value) {
  if (value == 0 || std::isnan(value)) return 0;
  const double scale = fullScale(range);
  // A value beyond the range would wrap in the 16-bit code: it gets the range's end instead.
  if (value <= 0) return 0;
  if (value >= scale) return static_cast<int32_t>(kCodeSpan);
  return static_cast<int32_t>(value * kCodeSpan / scale);
}

IO4710_API double rkGetRealValue(int32_t range, int32_t code) {
  if (code == 0) return 0;
  return code * fullScale(range) / kCodeSpan;
}
