/*
 * Reads and writes the 35-byte coefficient block by offset: word w of phase p sits at p × 10 + 2w,
 * and the frequency group starts at byte 30. coefficientPart cuts the read answers out of the
 * block. writeCoefficients applies a write request and reports which words it stored, so the
 * caller can update the true words.
 */
#include "devices/transducer/coefficients.h"

namespace morvell::sim::transducer {
namespace {

// Phase 2, word 3 sits at 20 + 6 = 26.
size_t wordOffset(size_t phase, size_t word) { return phase * kGroupSize + word * 2; }

void putWord(CoefficientBlock& block, size_t offset, uint16_t value) { setU16(&block[offset], value); }

}  // namespace

uint16_t groupWord(const CoefficientBlock& block, size_t phase, size_t word) {
  const size_t at = wordOffset(phase, word);
  return getU16(&block[at]);
}

void setGroupWord(CoefficientBlock& block, size_t phase, size_t word, uint16_t value) {
  putWord(block, wordOffset(phase, word), value);
}

uint16_t frequencyCoefficient(const CoefficientBlock& block) {
  return getU16(&block[kFrequencyGroupOffset]);
}

// Commands 10, 11 and 12 give bytes 0-9, 10-19 and 20-29. Command 13 gives bytes 30-34, which are
// 5 bytes.
Bytes coefficientPart(const CoefficientBlock& block, uint8_t command) {
  const size_t from = (command == cmd::ReadFrequencyGroup) ? kFrequencyGroupOffset
                                                           : static_cast<size_t>(command - cmd::ReadGroupA) * kGroupSize;
  const size_t size = (command == cmd::ReadFrequencyGroup) ? kCoefficientBlockSize - kFrequencyGroupOffset : kGroupSize;
  return Bytes(block.begin() + static_cast<std::ptrdiff_t>(from), block.begin() + static_cast<std::ptrdiff_t>(from + size));
}

// A frequency-group write copies request bytes 0-4 into block bytes 30-34 and reports no phase and
// no words.
std::optional<CoefficientWrite> writeCoefficients(CoefficientBlock& block, const Request& r) {
  if (r.command == cmd::WriteFrequencyGroup) {
    // Frequency coefficient, pulse count word and pulse recalculation byte from byte 0.
    for (size_t i = 0; i < kCoefficientBlockSize - kFrequencyGroupOffset; ++i) block[kFrequencyGroupOffset + i] = r.u8(i);
    return CoefficientWrite{std::nullopt, {}};
  }
  // Commands 14, 15 and 16 map to phases 0, 1 and 2.
  const size_t phase = static_cast<size_t>(r.command - cmd::WriteGroupA);
  CoefficientWrite w{phase, {}};
  // Marker 0x00 carries words 0-2 and marker 0xFF carries words 3-4; any other marker stores
  // nothing.
  switch (r.u8(0)) {
    case kFirstHalf: w.words = {0, 1, 2}; break;
    case kSecondHalf: w.words = {3, 4}; break;
    default: return std::nullopt;
  }
  // Word i is read from request bytes 1 + 2i, so the first half uses bytes 1-6 and the second half
  // bytes 1-4.
  for (size_t i = 0; i < w.words.size(); ++i) setGroupWord(block, phase, w.words[i], r.u16(1 + 2 * i));
  return w;
}

}  // namespace morvell::sim::transducer
