// The library's request pause set for a scope: a device sequence that needs
// its own pause (the setpoint parts, the averaged-data log, the coefficient
// block) sets it and the previous one comes back on every path. Guards alive
// at once on several threads share one saved pause: the first saves it, the
// last restores it.
#pragma once

#include <cstdint>

namespace morvell {

class TRequestPauseGuard {
 public:
  explicit TRequestPauseGuard(int32_t ms);
  ~TRequestPauseGuard();
  TRequestPauseGuard(const TRequestPauseGuard&) = delete;
  TRequestPauseGuard& operator=(const TRequestPauseGuard&) = delete;
};

}  // namespace morvell
