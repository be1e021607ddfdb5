// The RK3742 counter test: start a timed run, ask its state, read the ten
// counters of the run (five of the module, five of the reference).
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>

namespace morvell {

struct TCounterTestState {
  QString bits;      // bits 7..0, ",", bits 15..8
  uint16_t left = 0; // seconds to the end
};

struct TCounterTestCounters {
  std::array<uint32_t, 5> sensor{};
  std::array<uint32_t, 5> reference{};
};

class TCounterTestEngine {
 public:
  TCounterTestEngine(int32_t channel, int address) : channel_(channel), address_(address) {}

  TEngineOutcome Start(uint16_t seconds, int energyKind) const;
  // The state is shown from the answer buffer even when the read failed: the
  // buffer is zeroed before the read, so a failure shows zeros, never an
  // earlier answer.
  TEngineOutcome ReadState(TCounterTestState& state) const;
  TEngineOutcome ReadCounters(TCounterTestCounters& counters) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
