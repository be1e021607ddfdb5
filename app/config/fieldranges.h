// The rules for number fields whose values travel in a byte or a bounded
// range.
#pragma once

namespace morvell {

// A number field's value as one byte: truncated toward zero and taken as the
// nearer limit outside 0..255.
inline int ByteField(double value) {
  if (!(value > 0)) return 0;  // below 0, and NaN
  if (value >= 255) return 255;
  return static_cast<int>(value);
}

// The same for any range.
inline long long RangeField(double value, long long low, long long high) {
  if (!(value > static_cast<double>(low))) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<long long>(value);
}

}  // namespace morvell
