// What a device engine of this folder needs from whoever runs it: its pauses
// (the worker's sleep, which a stop ends early) and the activity text shown
// while it works. Both may be left empty: no pause, no text.
#pragma once

#include <QString>

#include <functional>

namespace morvell {

struct TDeviceSteps {
  // Pauses `ms`; false when the run was stopped meanwhile.
  std::function<bool(int ms)> sleep;
  std::function<void(const QString& text)> activity;

  bool Pause(int ms) const { return sleep ? sleep(ms) : true; }
  void Show(const QString& text) const {
    if (activity) activity(text);
  }
};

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
