// The RK3742 journal firmware's clock: read with the PC's time beside it
// (and the last power-on and power-off when asked), set so that the request
// arrives as the PC's next second begins, and its fixed data. Failures are
// raised errors; timed requests go out without a request pause.
#pragma once

#include "config/pcclock.h"
#include "modules/moduleoutcome.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace morvell {

// Seconds since 2000 and 1/256 s as the module keeps them.
struct TRk3742Stamp {
  uint32_t seconds = 0;
  std::optional<uint8_t> fraction;
};

struct TRk3742ClockReading {
  TSystemTime pc{};  // the PC's local time when the module's was read
  std::optional<TRk3742Stamp> module, powerOn, powerOff;
};

struct TRk3742Fixed {
  TRk3742Stamp time;
  uint32_t counters[4] = {};  // counters 5..8
  uint8_t inputs = 0;         // bit n: input n + 1
};

// "5 Март 2024 : 12.30.10:500": the journal timestamp (summer time by the
// setting "AllowWinterSummerTimestampCorection"), then ":" and the
// milliseconds where the time has a fraction.
QString Rk3742TimeText(const TRk3742Stamp& stamp);
// The PC's local time in the same shape, with its milliseconds.
QString Rk3742PcTimeText(const TSystemTime& local);

class TRk3742ClockEngine {
 public:
  static constexpr double kAfterSetMs = 20;
  // How far the clock read back after a set may stray from the PC's: well under the whole
  // second a wrong set would show.
  static constexpr double kAgreeMs = 500;

  TRk3742ClockEngine(int32_t channel, int address, TPcClock& clock = SystemPcClock())
      : channel_(channel), address_(address), clock_(clock) {}
  void SetStopped(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

  TEngineOutcome Read(bool powerTimes, TRk3742ClockReading& reading);
  // The set, then the read. `sentAtMs`: the PC's milliseconds within its
  // second when the request went out.
  TEngineOutcome Write(bool powerTimes, TRk3742ClockReading& reading, double* sentAtMs = nullptr);
  TEngineOutcome ReadFixed(TRk3742Fixed& fixed) const;

 private:
  bool Stopped() const { return stopped_ && stopped_(); }

  int32_t channel_;
  int address_;
  TPcClock& clock_;
  std::function<bool()> stopped_;
};

}  // namespace morvell
