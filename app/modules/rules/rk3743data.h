// The discrete input/output module's answers and requests: the counters
// answer (six counters, inputs 1..6), the fixed-data answer (packed time,
// the counters stored last first, inputs, outputs), the parameters of an
// output set (state, index, hold time, guard word) and the journal mask of
// a mask answer (bytes 0..3 as one 32-bit number).
#pragma once

#include <array>
#include <cstdint>

namespace morvell::modules {

inline constexpr int kRk3743Inputs = 6, kRk3743Outputs = 3;
inline constexpr int kRk3743CountersSize = 24, kRk3743FixedSize = 33, kRk3743TimeSize = 7;
inline constexpr uint16_t kRk3743HoldMax = 0xFFFF;

struct TRk3743Data {
  std::array<uint8_t, kRk3743TimeSize> time{};  // the packed time
  std::array<uint32_t, kRk3743Inputs> counters{};  // inputs 1..6
  uint8_t inputs = 0;                              // bit n: input n + 1
  uint8_t outputs = 0;                             // bit n: output n + 1
  uint8_t status = 0;
};

std::array<uint32_t, kRk3743Inputs> Rk3743Counters(const uint8_t* answer24);
// The 33-byte fixed-data answer (status left 0).
TRk3743Data Rk3743FixedData(const uint8_t* answer33);
// Parameters of the output set: byte 0 bit 7 the state, bits 0..6 the index
// (0..2); bytes 1..2 the hold time in ms; bytes 3..4 the guard word.
std::array<uint8_t, 9> Rk3743OutputParameters(int index, bool on, uint16_t holdMs, uint16_t guard);
// Bytes 0..3 of a journal mask answer.
uint32_t Rk3743JournalMask(const uint8_t* answer);

}  // namespace morvell::modules
