// The discrete input/output module's sequences: the reading pass (outputs,
// inputs with the status byte, counters, the module time, with their
// pauses), the outputs set one after another, the fixation, the fixed data,
// the counter reset behind the password.
#pragma once

#include "modules/moduleoutcome.h"
#include "modules/rules/rk3743data.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

struct TRk3743Pass {
  // The four reads, when all of them came (the module time in `data.time`).
  std::optional<modules::TRk3743Data> data;
  bool ok = false;     // the pass's last step (the module time) was read
  bool stopped = false;
  int pauseAfter = 0;  // 50 ms after a display, 500 ms after a failure
};

class TRk3743Engine {
 public:
  static constexpr int kStepPause = 10, kShownPause = 50, kFailedPause = 500, kBetweenOutputs = 20;

  TRk3743Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // One pass of the cycle; `steps` pauses between the reads and tells when
  // the cycle was stopped (the pass then ends at once, nothing to show).
  TRk3743Pass ReadPass(const TEngineContext& steps) const;

  // Outputs 1..3 in turn with their states and hold times (ms), 20 ms
  // between them; the first failure ends it with the no-answer message.
  TEngineOutcome SetOutputs(const std::array<bool, modules::kRk3743Outputs>& on,
                            const std::array<uint16_t, modules::kRk3743Outputs>& holdMs, const TEngineContext& steps) const;
  // Command 22 with byte 7 = 1; a failure: the system box "Ошибка".
  TEngineOutcome Fix() const;
  // Command 132 into `data` (left alone on failure, reported by a system box).
  TEngineOutcome ReadFixed(modules::TRk3743Data& data) const;
  // Command 97 (byte 0 = 255) behind the write enable and password 1.
  TEngineOutcome ClearCounters(uint32_t password) const;
  // Command 89: the status byte reset.
  TEngineOutcome ResetStatus() const;

 private:
  int32_t channel_;
  int address_;
};

// The telecontrol guard word the library sends.
uint16_t TelecontrolGuard();

}  // namespace morvell
