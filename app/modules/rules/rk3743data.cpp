/*
 * Reads the discrete I/O module's counters and fixed-data answers from byte buffers, and packs the
 * parameters of an output set. The buffers must hold at least the stated sizes: 24 bytes for the
 * counters, 33 for the fixed data.
 */
#include "rk3743data.h"

#include "core/littleendian.h"

#include <cstring>

namespace morvell::modules {
namespace {

constexpr int kCountersAt = 7, kInputsAt = 31, kOutputsAt = 32;
constexpr uint8_t kStateBit = 0x80, kIndexBits = 0x7F;

}  // namespace

std::array<uint32_t, kRk3743Inputs> Rk3743Counters(const uint8_t* answer24) {
  std::array<uint32_t, kRk3743Inputs> counters{};
  // Counters come in input order, four little-endian bytes each, from byte 0 on.
  for (int i = 0; i < kRk3743Inputs; ++i) counters[static_cast<size_t>(i)] = LoadLe32(answer24 + 4 * i);
  return counters;
}

TRk3743Data Rk3743FixedData(const uint8_t* answer33) {
  TRk3743Data data;
  std::memcpy(data.time.data(), answer33, data.time.size());
  for (int i = 0; i < kRk3743Inputs; ++i)
    data.counters[static_cast<size_t>(kRk3743Inputs - 1 - i)] = LoadLe32(answer33 + kCountersAt + 4 * i);
  data.inputs = answer33[kInputsAt];
  data.outputs = answer33[kOutputsAt];
  return data;
}

std::array<uint8_t, 9> Rk3743OutputParameters(int index, bool on, uint16_t holdMs, uint16_t guard) {
  std::array<uint8_t, 9> p{};
  // Index 2 set on gives byte 0 = 0x80 | 2 = 0x82; only the low seven bits of the index are kept.
  p[0] = static_cast<uint8_t>((on ? kStateBit : 0) | (index & kIndexBits));
  StoreLe16(&p[1], holdMs);
  StoreLe16(&p[3], guard);
  return p;
}

uint32_t Rk3743JournalMask(const uint8_t* answer) { return LoadLe32(answer); }

}  // namespace morvell::modules
