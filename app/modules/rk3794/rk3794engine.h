// The sensor modules' sequences: the data, the range points and the zero shift.
#pragma once

#include "io4710.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

using TSensorAnswer = std::array<uint8_t, IO_RK3794_DATA_SIZE>;

class TRk3794Engine {
 public:
  TRk3794Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  std::optional<TSensorAnswer> ReadData() const {
    TSensorAnswer answer{};
    if (rk3794GetData(channel_, address_, answer.data()) != 1) return std::nullopt;
    return answer;
  }
  // 0 start of the range, 1 its end; true when the module answered.
  bool SetRangePoint(int point) const { return rk3794SetDiapason(channel_, address_, point) == 1; }
  bool SetZeroShift(int value) const { return rk3794SetShiftZero(channel_, address_, value) == 1; }

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
