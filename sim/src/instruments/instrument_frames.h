#pragma once
// The reference instruments' frames: 0x02, command (answers: 0x00 success,
// 0xFF error), data length L (little-endian), L data bytes, CRC-16/XMODEM of
// the first L + 4 bytes sent high byte first. The cutter hunts 0x02 in what
// the instrument receives and takes a frame whose CRC holds; a length above
// what a request can carry, or a wrong CRC, resumes the hunt a byte further.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "line/bytes.h"

namespace morvell::sim {

struct InstrumentRequest {
  uint8_t command = 0;
  Bytes data;
};

class InstrumentFrameCutter {
 public:
  using Clock = std::chrono::steady_clock;
  // Requests carry a few parameter bytes at most.
  static constexpr size_t kMaxRequestData = 64;

  std::vector<InstrumentRequest> feed(std::span<const uint8_t> bytes, Clock::time_point now);
  uint64_t rejected() const { return rejected_; }

 private:
  Bytes pending_;
  Clock::time_point last_{};
  uint64_t rejected_ = 0;
};

// An answer frame around `data`.
Bytes instrumentAnswer(uint8_t status, const Bytes& data);

}  // namespace morvell::sim
