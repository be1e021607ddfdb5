// A PC clock for tests: time moves only when the code under test reads it
// (by `stepMs` a reading) or sleeps. The local time's readings can be coarse
// (a multiple of `granularityMs` past `phaseMs`), as a slow clock would show.
#pragma once

#include "config/pcclock.h"

#include <cmath>

namespace morvell::testing {

class TFakePcClock : public TPcClock {
 public:
  explicit TFakePcClock(QDateTime start, double stepMs = 0.001) : start_(std::move(start)), step_(stepMs) {}

  void SetGranularity(double granularityMs, double phaseMs) {
    granularity_ = granularityMs;
    phase_ = phaseMs;
  }

  QDateTime Now() override {
    t_ += step_;
    const double shown = std::floor((t_ - phase_) / granularity_) * granularity_ + phase_;
    return start_.addMSecs(static_cast<qint64>(std::floor(shown + 1e-9)));
  }
  double StopwatchMs() override { return t_ += step_; }
  void Sleep(double ms) override { t_ += ms > 0 ? ms : 0; }

  // Milliseconds since the start, and the start's time plus that.
  double Elapsed() const { return t_; }
  double MsOfMinute() const {
    return start_.time().second() * 1000.0 + start_.time().msec() + t_ - std::floor((start_.time().second() * 1000.0 + start_.time().msec() + t_) / 60000.0) * 60000.0;
  }

 private:
  QDateTime start_;
  double step_;
  double t_ = 0;
  double granularity_ = 1;
  double phase_ = 0;
};

}  // namespace morvell::testing
