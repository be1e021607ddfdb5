// The PC's clock as the clock windows time against it: the local time, a
// stopwatch and a coarse sleep, so that the timing can run on a fake clock
// in tests. The waits end with a short spin on the stopwatch.
#pragma once

#include "io4710/timeconv.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace morvell {

class TPcClock {
 public:
  virtual ~TPcClock() = default;
  // The PC's local time to the millisecond.
  virtual QDateTime Now() = 0;
  // Milliseconds on a monotonic stopwatch.
  virtual double StopwatchMs() = 0;
  // Sleeps about `ms` (at least 0).
  virtual void Sleep(double ms) = 0;
};

// The system clock and the steady clock.
TPcClock& SystemPcClock();

// Waits on the stopwatch until it shows `targetMs`: sleeps while far off,
// spins for the last milliseconds.
void WaitForStopwatch(TPcClock& clock, double targetMs);

// The moment to start a frame that is to arrive at a whole second: waits
// for the PC's second to change (reading kept with its milliseconds m), then
// lead - m milliseconds more, and returns the kept reading's next whole
// second (milliseconds 0). Nothing when `stopped` turns true meanwhile.
std::optional<TSystemTime> WaitForSendInstant(TPcClock& clock, double leadMs,
                                              const std::function<bool()>& stopped = {});

}  // namespace morvell
