/*
 * Implements the clock interface on the system's local time and the steady clock, along with the
 * two waits that time frames against it. Both waits sleep while the target is far off and spin on
 * the stopwatch for the last few milliseconds, because sleeps are coarse.
 */
#include "config/pcclock.h"

#include "config/clockrules.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace morvell {

namespace {

// Time left to a target that is slept away rather than spun.
constexpr double kSpinMs = 3.0;

class TSystemPcClock final : public TPcClock {
 public:
  QDateTime Now() override { return QDateTime::currentDateTime(); }
  double StopwatchMs() override {
    const auto d = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration<double, std::milli>(d).count();
  }
  void Sleep(double ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
  }

 private:
  // The stopwatch counts from this object's construction, which for the shared clock is the first
  // call of SystemPcClock.
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

TPcClock& SystemPcClock() {
  static TSystemPcClock clock;
  return clock;
}

void WaitForStopwatch(TPcClock& clock, double targetMs) {
  for (;;) {
    const double left = targetMs - clock.StopwatchMs();
    if (left <= 0) return;
    // Sleeps to 3 ms short of the target; within those 3 ms the loop re-reads without sleeping.
    if (left > kSpinMs) clock.Sleep(left - kSpinMs);
  }
}

std::optional<TSystemTime> WaitForSendInstant(TPcClock& clock, double leadMs, const std::function<bool()>& stopped) {
  const QDateTime first = clock.Now();
  const qint64 firstSecond = first.toMSecsSinceEpoch() / 1000;
  // Sleep in short slices to a few milliseconds before the change, then spin.
  for (;;) {
    if (stopped && stopped()) return std::nullopt;
    const QDateTime now = clock.Now();
    const qint64 ms = now.toMSecsSinceEpoch();
    // The change is judged on whole seconds since the epoch, so a rollover of the minute, hour or
    // day counts as well.
    if (ms / 1000 != firstSecond) {
      const double mark = clock.StopwatchMs();
      const int m = now.time().msec();
      WaitForStopwatch(clock, mark + (leadMs - m));
      return NextWholeSecond(SystemTimeOf(now));
    }
    const double toChange = 1000.0 - static_cast<double>(ms % 1000);
    // Example: at 500 ms it sleeps 100 ms, at 990 ms it sleeps 6 ms, and from 997 ms on it spins.
    if (toChange > kSpinMs + 1) clock.Sleep(std::min(100.0, toChange - kSpinMs - 1));
  }
}

}  // namespace morvell
