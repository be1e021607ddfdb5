// The main thread's stalls, as an event-loop probe sees them: a 2 ms timer
// records the longest gap between two of its calls, less the interval, and
// the main thread's own CPU time within that gap (the stall without the time
// other processes of a busy machine took from it).
#pragma once

#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace morvell::bench {

inline constexpr int kProbeMs = 2;

class TStallProbe {
 public:
  TStallProbe() {
    timer_.setInterval(kProbeMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      const qint64 cpu = ThreadCpuNs();
      if (now - last_ > longest_) longestCpu_ = cpu - lastCpu_;
      lastCpu_ = cpu;
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    clock_.start();
    timer_.start();
  }
  void Reset() {
    last_ = clock_.nsecsElapsed();
    lastCpu_ = ThreadCpuNs();
    longest_ = 0;
    longestCpu_ = 0;
  }
  // The longest stall in ms, the step's own blocking call included.
  double StallMs() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    return std::max(0.0, longest_ / 1e6 - kProbeMs);
  }
  double StallCpuMs() const { return longestCpu_ / 1e6; }

 private:
  static qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 lastCpu_ = 0;
  qint64 longestCpu_ = 0;
  qint64 longest_ = 0;
};

// Serves events for `ms`.
inline void ServeEvents(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace morvell::bench
