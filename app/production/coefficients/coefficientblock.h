// The transducer's coefficient block: three phase groups of five 16-bit
// words (current and voltage and active power of range 1, current and
// active power of range 2 or the phase delay), the frequency coefficient,
// the pulse count word and the pulse recalculation byte; little-endian.
#pragma once

#include "core/littleendian.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvell {

inline constexpr size_t kCoefficientBlockSize = 35;
using TCoefficientBlock = std::array<uint8_t, kCoefficientBlockSize>;

inline constexpr size_t kCoefficientGroupSize = 10;
inline constexpr size_t kFrequencyCoefficientAt = 30;
inline constexpr size_t kPulseWordAt = 32;
inline constexpr size_t kPulseByteAt = 34;

// The words of a phase group.
enum TCoefficientWord { kCurrent1 = 0, kVoltage = 1, kPower1 = 2, kCurrent2 = 3, kPower2 = 4 };

inline uint16_t BlockWord(const TCoefficientBlock& b, size_t at) { return LoadLe16(&b[at]); }
// Stores the low 16 bits.
inline void SetBlockWord(TCoefficientBlock& b, size_t at, uint32_t v) { StoreLe16(&b[at], v); }
inline size_t GroupWordAt(int group, int word) {
  return static_cast<size_t>(group) * kCoefficientGroupSize + static_cast<size_t>(word) * 2;
}
inline uint16_t GroupWord(const TCoefficientBlock& b, int group, int word) { return BlockWord(b, GroupWordAt(group, word)); }
inline void SetGroupWord(TCoefficientBlock& b, int group, int word, uint32_t v) { SetBlockWord(b, GroupWordAt(group, word), v); }

}  // namespace morvell
