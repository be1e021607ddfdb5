// The discrete output module's sequences: the outputs with a mask operation,
// and the output configuration (time unit, discreteness) with the hold times.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

using TDOutAnswer = std::array<uint8_t, IO_RK_DATA_SIZE>;
using TDOutConfig = std::array<uint8_t, IO_RK_DOUT_CFG_SIZE>;
using TDOutHold = std::array<uint8_t, IO_RK_DOUT_TIME_SIZE>;

class TRk3741Engine {
 public:
  TRk3741Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // Command 81; nothing when it failed.
  std::optional<TDOutAnswer> ReadOutputs() const;
  // rkSetDOut (its result is not reported); with `readBack` the outputs are
  // read again: no answer is reported, else they are handed back.
  TEngineOutcome SetOutputs(int operation, uint8_t value, bool readBack, std::optional<TDOutAnswer>& read) const;

  // Both blocks (zeroed first); `config` and `hold` change only when both were read.
  TEngineOutcome ReadConfig(TDOutConfig& config, TDOutHold& hold) const;
  // The configuration block, then the hold times, with their pauses; then
  // both are read back and compared.
  TEngineOutcome WriteConfig(const TDOutConfig& config, const TDOutHold& hold, const TEngineContext& steps) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
