// Start coefficients, one table over every branch.
#include <gtest/gtest.h>

#include <vector>

#include "startcoefficients.h"

namespace morvell {
namespace {

// Checks MakeStartCoefficients against a table of sensor identities, one row per branch. Identity
// builds each TSensorType for model IO_MODEL_4710 from variant, version, input type, current,
// voltage and phase count, and puts the optional last argument into profileConstant (0 when left
// out). Group reads back the five words of one group through GroupWord. For every row the block is
// first filled with 0xEE, then the coefficients are made. The three groups, the frequency word,
// the pulse word and the pulse byte are compared, and each failure is tagged with the row's name.
TSensorType Identity(uint8_t variant, uint8_t version, uint8_t inputType, uint8_t current, uint8_t voltage, uint8_t phases,
                     uint32_t samplingRate = 0) {
  TSensorType s{};
  s.model = IO_MODEL_4710;
  s.variant = variant;
  s.version = version;
  s.inputType = inputType;
  s.inputCurrent = current;
  s.inputVoltage = voltage;
  s.phaseCount = phases;
  s.profileConstant = samplingRate;
  return s;
}

// Returns the words at indexes 0 to 4 of group g, so each expected group in the table must list
// exactly five words.
std::vector<uint16_t> Group(const TCoefficientBlock& b, int g) {
  std::vector<uint16_t> w;
  for (int i = 0; i < 5; ++i) w.push_back(GroupWord(b, g, i));
  return w;
}

TEST(StartCoefficients, EveryBranch) {
  using W = std::vector<uint16_t>;
  // One row per branch: the identity fed in, the five words expected in each of groups 0, 1 and 2,
  // then the frequency word, the pulse word and the single pulse byte. An all-zero group means the
  // branch writes zeros there. In the "other model, type 5" row, for example, only group 0 gets
  // values and groups 1 and 2 stay zero.
  const struct {
    const char* name;
    TSensorType id;
    W a, b, c;
    uint16_t frequency, pulseWord;
    uint8_t pulseByte;
  } cases[] = {
      {"0x17 below 10, 5 A 60 V, type 3", Identity(0x17, 9, 3, 5, 60, 3), {17730, 8160, 8700, 17730, 2263},
       {17730, 8160, 8700, 17730, 2263}, {17730, 8160, 8700, 17730, 2263}, 0x4000, 48000, 0},
      {"0x04 version 9, type 3", Identity(0x04, 9, 3, 5, 60, 3), {17730, 8160, 34820, 17730, 34820},
       {17730, 8160, 34820, 17730, 34820}, {17730, 8160, 34820, 17730, 34820}, 0x4000, 18750, 8},
      {"20 A 220 V keeps the low 16 bits", Identity(0x20, 5, 1, 20, 220, 3), {5384, 29920, 62064, 5384, 33193},
       {5384, 29920, 62064, 5384, 33193}, {5384, 29920, 62064, 5384, 33193}, 0x4000, 46786, 8},
      {"other model, type 5", Identity(0x20, 5, 5, 5, 60, 1), {17730, 8160, 8700, 17730, 2263}, {0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0}, 0x4000, 15536, 3},
      {"0x17 from 10, type 2, two phases", Identity(0x17, 10, 2, 5, 60, 2), {5657, 13842, 39118, 5657, 39118},
       {0, 0, 0, 0, 0}, {5657, 13842, 39118, 5657, 39118}, 0x4000, 9600, 2},
      {"0x17 from 10, type 9", Identity(0x17, 12, 9, 5, 60, 3), {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0x4000, 0, 0},
      {"phase tuning, three phases", Identity(0x18, 5, 3, 5, 60, 3, 3200), {0x8000, 0x8000, 0x8000, 0x8000, 0},
       {0x8000, 0x8000, 0x8000, 0x8000, 0}, {0x8000, 0x8000, 0x8000, 0x8000, 0}, 0x8000, 10000, 42},
      {"0x05 version 9, one phase: C's words 2 and 4 cleared, B's set", Identity(0x05, 9, 1, 5, 60, 1),
       {17730, 8160, 27856, 17730, 27856}, {0, 0, 27856, 0, 27856}, {0, 0, 0, 0, 0}, 0x4000, 3750, 40},
      {"0x06 version 9, two phases: B's words 2 and 4 cleared", Identity(0x06, 9, 4, 5, 60, 2),
       {17730, 8160, 30173, 17730, 30173}, {0, 0, 0, 0, 0}, {17730, 8160, 30173, 17730, 30173}, 0x4000, 18750, 8},
      {"0x17 below 10, type 6", Identity(0x17, 3, 6, 1, 100, 3), {3546, 13600, 2900, 3546, 754},
       {3546, 13600, 2900, 3546, 754}, {3546, 13600, 2900, 3546, 754}, 0x4000, 42496, 14},
  };
  // Every row starts from a fresh block, so nothing from one row can leak into the next.
  for (const auto& c : cases) {
    TCoefficientBlock b;
    // Pre-filling with 0xEE makes a word the function leaves untouched read 0xEEEE. An expected 0
    // therefore proves the function wrote the zero, rather than finding it left over.
    b.fill(0xEE);
    MakeStartCoefficients(c.id, b);
    EXPECT_EQ(Group(b, 0), c.a) << c.name;
    EXPECT_EQ(Group(b, 1), c.b) << c.name;
    EXPECT_EQ(Group(b, 2), c.c) << c.name;
    // The frequency and pulse words are read as 16-bit words at their fixed offsets. The pulse
    // byte is read as one raw byte of the block.
    EXPECT_EQ(BlockWord(b, kFrequencyCoefficientAt), c.frequency) << c.name;
    EXPECT_EQ(BlockWord(b, kPulseWordAt), c.pulseWord) << c.name;
    EXPECT_EQ(b[kPulseByteAt], c.pulseByte) << c.name;
  }
}

}  // namespace
}  // namespace morvell
