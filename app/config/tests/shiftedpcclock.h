// The PC's clock shifted from the system's by a fixed amount, so that a
// chosen second of the minute comes at once.
#pragma once

#include "config/pcclock.h"

namespace morvell::testing {

class TShiftedPcClock : public TPcClock {
 public:
  explicit TShiftedPcClock(qint64 shiftMs) : shift_(shiftMs) {}
  // A clock that shows `msOfMinute` (0..59999) now.
  static TShiftedPcClock At(qint64 msOfMinute) {
    const QTime now = QDateTime::currentDateTime().time();
    return TShiftedPcClock(msOfMinute - (now.second() * 1000 + now.msec()));
  }

  QDateTime Now() override { return QDateTime::currentDateTime().addMSecs(shift_); }
  double StopwatchMs() override { return SystemPcClock().StopwatchMs(); }
  void Sleep(double ms) override { SystemPcClock().Sleep(ms); }
  qint64 Shift() const { return shift_; }

 private:
  qint64 shift_;
};

}  // namespace morvell::testing
