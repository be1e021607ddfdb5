#pragma once
// Cuts the byte stream a line receives into request frames, the way a device's
// receiver does: it hunts 05 64, takes 18 bytes, and drops a frame whose CRC
// is wrong (resuming the hunt one byte further). A pause in the middle of a
// frame discards what was gathered so far.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "line/request.h"

namespace morvell::sim {

class RequestAssembler {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RequestAssembler(std::chrono::milliseconds interFrameGap = std::chrono::milliseconds(200))
      : gap_(interFrameGap) {}

  // Adds received bytes; returns the complete, valid requests among them.
  std::vector<Request> feed(std::span<const uint8_t> bytes, Clock::time_point now);

  // Frames that had the start bytes but a wrong CRC, since construction.
  uint64_t rejectedFrames() const { return rejected_; }

  void reset() { pending_.clear(); }

 private:
  std::chrono::milliseconds gap_;
  Bytes pending_;
  Clock::time_point last_{};
  uint64_t rejected_ = 0;
};

}  // namespace morvell::sim
