// The position indicator's sequences: its data, and the number of positions
// with the direction of rotation, written and read back.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

using TPositionAnswer = std::array<uint8_t, IO_RK_DATA_SIZE>;

struct TPositionSetup {
  int count = 0;
  int direction = 0;
};

class TPlk36Engine {
 public:
  TPlk36Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  std::optional<TPositionAnswer> ReadData() const;
  // The read-failed message "Конфигурация количества позиций" on failure.
  TEngineOutcome ReadSetup(TPositionSetup& setup) const;
  // Write, read back; a count and a direction that differ are reported one
  // message each. A failed write ends without a message.
  TEngineOutcome WriteSetup(const TPositionSetup& setup, const TEngineContext& steps) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
