/*
 * Clamps a typed number into low..high and truncates toward zero in between; NaN gives low, e.g.
 * 3.7 in 0..10 gives 3.
 */
#include "modules/moduleoutcome.h"

#include <cmath>

namespace morvell {

long long TruncatedField(double value, long long low, long long high) {
  if (std::isnan(value) || value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<long long>(std::trunc(value));
}

}  // namespace morvell
