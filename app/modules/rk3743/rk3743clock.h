// The discrete input/output module's clock against the PC's: the current
// time read timed to a whole PC second, then the last power-on and
// power-off; and the clock set so that the new time (the PC's next whole
// second, packed with the weekday of the calendar) arrives on that second,
// read back and compared. Timed requests go out without a request pause.
#pragma once

#include "config/pcclock.h"
#include "io4710/timeconv.h"
#include "modules/moduleoutcome.h"

#include <functional>
#include <optional>

namespace morvell {

struct TRk3743Times {
  std::optional<TSystemTime> pc;      // the whole second the module's time was read at
  std::optional<TSystemTime> module;
  std::optional<TSystemTime> powerOn;
  std::optional<TSystemTime> powerOff;
};

class TRk3743Clock {
 public:
  static constexpr double kAfterSetMs = 30;
  // How far the clock read back after a set may stray beyond the exchange's time: well
  // under the whole second a wrong set would show.
  static constexpr double kAgreeMs = 500;

  TRk3743Clock(int32_t channel, int address, TPcClock& clock = SystemPcClock())
      : channel_(channel), address_(address), clock_(clock) {}
  void SetStopped(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

  // The read; the first failing step ends it with its system box unless `quiet`.
  TEngineOutcome Read(TRk3743Times& times, bool quiet = false);
  // The set, then the read without its boxes into `times`. A set the
  // module did not take, or a clock read back away from the PC's, is reported.
  TEngineOutcome Set(TRk3743Times& times);

 private:
  bool Stopped() const { return stopped_ && stopped_(); }
  bool ReadTime(int kind, TSystemTime& time, bool now);

  int32_t channel_;
  int address_;
  TPcClock& clock_;
  std::function<bool()> stopped_;
};

}  // namespace morvell
