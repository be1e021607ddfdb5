/*
 * Fills a new coefficient block from the transducer's identity alone, without talking to the
 * device. The block is zeroed, then one of three paths runs. Phase-tuning transducers, those with
 * a non-zero sampling rate, get 0x8000 in group A with word 4 cleared. Model byte 0x17 from
 * version 10 takes group A and the pulse values from a table keyed by input type. Every other
 * transducer computes group A from input current and voltage and picks its pulse values; for model
 * bytes below 0x17 from version 9, a second table then overrides the power words. In every path
 * group A is copied to whichever of B and C the phase count has.
 */
#include "startcoefficients.h"

#include <algorithm>

namespace morvell {
namespace {

struct TTypeRow {
  int inputType;
  uint32_t current, voltage, power, pulseWord, pulseByte;
};

// Model 17 from version 10, by input type: words 0 and 3, word 1, words 2 and 4, the pulse word and byte.
constexpr TTypeRow kModel17Ver10[] = {
    {1, 5657, 7987, 45145, 9600, 4},     {2, 5657, 13842, 39118, 9600, 2}, {3, 28287, 7987, 56424, 48000, 4},
    {4, 28287, 13842, 48897, 48000, 2}, {5, 28287, 30453, 53787, 60928, 1},
};
// Models below 0x17 from version 9, by input type: words 2 and 4 of every group, the pulse word and byte.
constexpr TTypeRow kOlderVer9[] = {
    {1, 0, 0, 27856, 3750, 40}, {2, 0, 0, 24138, 3750, 40}, {3, 0, 0, 34820, 18750, 8},
    {4, 0, 0, 30173, 18750, 8}, {5, 0, 0, 33190, 50000, 3},
};
// Model byte 0x17, by input type: the pulse word and byte.
constexpr TTypeRow kModel17Pulses[] = {
    {1, 0, 0, 0, 9600, 0},   {2, 0, 0, 0, 9600, 0},    {3, 0, 0, 0, 48000, 0}, {4, 0, 0, 0, 48000, 0},
    {5, 0, 0, 0, 60928, 2},  {6, 0, 0, 0, 42496, 14}, {7, 0, 0, 0, 56320, 5},
};

// A linear search that returns the first row with the input type, or null when none matches.
template <size_t N>
const TTypeRow* Row(const TTypeRow (&table)[N], int inputType) {
  const auto* end = table + N;
  const auto* row = std::find_if(table, end, [inputType](const TTypeRow& r) { return r.inputType == inputType; });
  return row == end ? nullptr : row;
}

void SetPulses(TCoefficientBlock& b, uint32_t word, uint32_t byte) {
  SetBlockWord(b, kPulseWordAt, word);
  // Only the low 8 bits of the pulse byte are stored.
  b[kPulseByteAt] = static_cast<uint8_t>(byte);
}

// Group A's words copied to B (three phases) and C (unless one phase).
void CopyGroupA(TCoefficientBlock& b, int phases) {
  // B is written only with three phases and C unless there is one phase, matching HasPhase.
  for (int word = 0; word < 5; ++word) {
    if (phases == 3) SetGroupWord(b, 1, word, GroupWord(b, 0, word));
    if (phases != 1) SetGroupWord(b, 2, word, GroupWord(b, 0, word));
  }
}

}  // namespace

void MakeStartCoefficients(const TSensorType& id, TCoefficientBlock& b) {
  b.fill(0);
  const int phases = id.phaseCount;
  const uint8_t modelByte = id.variant;

  if (SamplingRate(id) != 0) {
    SetBlockWord(b, kFrequencyCoefficientAt, 0x8000);
    SetPulses(b, 10000, 42);
    for (int word = 0; word < 5; ++word) SetGroupWord(b, 0, word, 0x8000);
    CopyGroupA(b, phases);
    // Word 4 is cleared after the copy so that it ends up 0 in all three groups.
    for (int group = 0; group < 3; ++group) SetGroupWord(b, group, kPower2, 0);
    return;
  }

  SetBlockWord(b, kFrequencyCoefficientAt, 0x4000);
  if (modelByte == 0x17 && id.version >= 10) {
    // An input type missing from the table leaves group A and the pulses zero, with the frequency
    // word still 0x4000.
    if (const TTypeRow* r = Row(kModel17Ver10, id.inputType)) {
      SetGroupWord(b, 0, kCurrent1, r->current);
      SetGroupWord(b, 0, kCurrent2, r->current);
      SetGroupWord(b, 0, kVoltage, r->voltage);
      SetGroupWord(b, 0, kPower1, r->power);
      SetGroupWord(b, 0, kPower2, r->power);
      SetPulses(b, r->pulseWord, r->pulseByte);
    }
    CopyGroupA(b, phases);
    return;
  }

  const uint32_t current = id.inputCurrent;
  const uint32_t voltage = id.inputVoltage;
  // Products are 32-bit and only the low 16 bits are kept. For current 5 and voltage 60 the words
  // come out as 17730, 8160, 8700, 17730 and (3772 × 60) / 100 = 2263.
  SetGroupWord(b, 0, kCurrent1, current * 3546);
  SetGroupWord(b, 0, kVoltage, voltage * 136);
  SetGroupWord(b, 0, kPower1, (current * voltage * 14500) / 500);
  SetGroupWord(b, 0, kCurrent2, current * 3546);
  SetGroupWord(b, 0, kPower2, ((current * 3772) / 5 * voltage) / 100);
  CopyGroupA(b, phases);
  if (modelByte == 0x17) {
    const TTypeRow* r = Row(kModel17Pulses, id.inputType);
    // A model byte of 0x17 with an input type not in the table gets zero pulses.
    SetPulses(b, r ? r->pulseWord : 0, r ? r->pulseByte : 0);
  } else if (id.inputType == 5) {
    SetPulses(b, 15536, 3);
  } else {
    SetPulses(b, 46786, 8);
  }

  if (modelByte < 0x17 && id.version >= 9) {
    if (const TTypeRow* r = Row(kOlderVer9, id.inputType)) {
      for (int group = 0; group < 3; ++group) {
        SetGroupWord(b, group, kPower1, r->power);
        SetGroupWord(b, group, kPower2, r->power);
      }
      SetPulses(b, r->pulseWord, r->pulseByte);
    }
    // With two phases group B is cleared, and with one phase group C is; with three phases nothing
    // is cleared.
    const int cleared = phases == 2 ? 1 : (phases == 1 ? 2 : -1);
    if (cleared >= 0) {
      SetGroupWord(b, cleared, kPower1, 0);
      SetGroupWord(b, cleared, kPower2, 0);
    }
  }
}

}  // namespace morvell
