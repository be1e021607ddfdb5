#pragma once
// The metrology coefficient block: three phase groups of five 16-bit words
// (current range 1, voltage, active power range 1, current range 2, active
// power range 2 or, on phase-tuning firmware, the phase delay), then the
// frequency coefficient, the pulse count word and the pulse recalculation
// byte; words little-endian. Commands 10-13 read it in four parts,
// 14-16 write a phase group in two halves, 17 writes the frequency group.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "line/bytes.h"
#include "line/request.h"

namespace morvell::sim::transducer {

inline constexpr size_t kCoefficientBlockSize = 35;
inline constexpr size_t kGroupSize = 10;
inline constexpr size_t kGroupWords = 5;
inline constexpr size_t kFrequencyGroupOffset = 30;

using CoefficientBlock = std::array<uint8_t, kCoefficientBlockSize>;

namespace cmd {
inline constexpr uint8_t ReadGroupA = 10, ReadGroupC = 12, ReadFrequencyGroup = 13;
inline constexpr uint8_t WriteGroupA = 14, WriteGroupC = 16, WriteFrequencyGroup = 17;
}  // namespace cmd

// Byte 0 of commands 14-16: which half of the group the request carries.
inline constexpr uint8_t kFirstHalf = 0x00, kSecondHalf = 0xFF;

// Word `word` (0..4) of the group of phase `phase` (0..2).
uint16_t groupWord(const CoefficientBlock& block, size_t phase, size_t word);
void setGroupWord(CoefficientBlock& block, size_t phase, size_t word, uint16_t value);
uint16_t frequencyCoefficient(const CoefficientBlock& block);

// The answer to commands 10-13: a phase group's 10 bytes, or the frequency group's 5.
Bytes coefficientPart(const CoefficientBlock& block, uint8_t command);

// What a write (commands 14-17) changed: the phase (0..2) and the words of
// its group, or the frequency group.
struct CoefficientWrite {
  std::optional<size_t> phase;  // none: the frequency group
  std::vector<size_t> words;
};

// Stores the words of a write; nothing for a half marker other than 0x00 or 0xFF.
std::optional<CoefficientWrite> writeCoefficients(CoefficientBlock& block, const Request& r);

}  // namespace morvell::sim::transducer
