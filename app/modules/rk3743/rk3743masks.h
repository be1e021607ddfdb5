// The discrete input/output module's journal masks (0 the event journal,
// 1 the telesignal journal; bit n = input n + 1): both read, and both
// written, read back and compared as 32-bit numbers.
#pragma once

#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

// The masks read; a mask that was not read is left out.
using TRk3743Masks = std::array<std::optional<uint32_t>, 2>;

class TRk3743MaskEngine {
 public:
  static constexpr int kBetweenReads = 20, kBeforeReadBack = 40;

  TRk3743MaskEngine(int32_t channel, int address) : channel_(channel), address_(address) {}

  TEngineOutcome Read(TRk3743Masks& masks, const TEngineContext& steps) const;
  // `events`, then `telesignals`; a failed telesignal write is reported and the read-back still made.
  TEngineOutcome Write(uint8_t events, uint8_t telesignals, const TEngineContext& steps) const;

 private:
  bool ReadMask(int kind, uint32_t& mask) const;

  int32_t channel_;
  int address_;
};

}  // namespace morvell
