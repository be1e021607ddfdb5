#pragma once
// The library's clock for fixed pauses. Tests replace it so that pauses are
// recorded instead of slept; I/O timeouts run on the real monotonic clock.
#include <cstdint>

namespace io4710::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleepMs(int32_t ms) = 0;
  // Monotonic milliseconds for bounds measured across reads (the start hunt's
  // limit on a babbling line); tests may move it on with the reads they play.
  virtual int64_t nowMs();
};

Clock& clock();

// Installs a replacement (nullptr restores the real clock). Not for use while
// exchanges run.
void setClock(Clock* replacement);

// Monotonic milliseconds, for deadlines.
int64_t monotonicMs();

}  // namespace io4710::platform
