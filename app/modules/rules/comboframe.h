// The combo test's request frames: the 18-byte request frame with random
// command and parameter bytes, and the order its bytes go out in.
#pragma once

#include <array>
#include <cstdint>

namespace morvell::modules {

inline constexpr int kComboFrameSize = 18;
using TComboFrame = std::array<uint8_t, kComboFrameSize>;

// Bytes 0-1 the start bytes, 2-3 zero, 4-5 the address (low byte first),
// 6-15 the ten `random` bytes (command code and nine parameters), 16-17
// the frame CRC over bytes 2..15 stored as a 16-bit value (low byte first).
TComboFrame BuildComboFrame(uint16_t address, const std::array<uint8_t, 10>& random);

}  // namespace morvell::modules
