#include "rk3743data.h"

#include <cstring>

namespace morvell::modules {
namespace {

constexpr int kCountersAt = 7, kInputsAt = 31, kOutputsAt = 32;
constexpr uint8_t kStateBit = 0x80, kIndexBits = 0x7F;

uint32_t Le32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

}  // namespace

std::array<uint32_t, kRk3743Inputs> Rk3743Counters(const uint8_t* answer24) {
  std::array<uint32_t, kRk3743Inputs> counters{};
  for (int i = 0; i < kRk3743Inputs; ++i) counters[static_cast<size_t>(i)] = Le32(answer24 + 4 * i);
  return counters;
}

TRk3743Data Rk3743FixedData(const uint8_t* answer33) {
  TRk3743Data data;
  std::memcpy(data.time.data(), answer33, data.time.size());
  for (int i = 0; i < kRk3743Inputs; ++i)
    data.counters[static_cast<size_t>(kRk3743Inputs - 1 - i)] = Le32(answer33 + kCountersAt + 4 * i);
  data.inputs = answer33[kInputsAt];
  data.outputs = answer33[kOutputsAt];
  return data;
}

std::array<uint8_t, 9> Rk3743OutputParameters(int index, bool on, uint16_t holdMs, uint16_t guard) {
  std::array<uint8_t, 9> p{};
  p[0] = static_cast<uint8_t>((on ? kStateBit : 0) | (index & kIndexBits));
  p[1] = static_cast<uint8_t>(holdMs & 0xFF);
  p[2] = static_cast<uint8_t>(holdMs >> 8);
  p[3] = static_cast<uint8_t>(guard & 0xFF);
  p[4] = static_cast<uint8_t>(guard >> 8);
  return p;
}

uint32_t Rk3743JournalMask(const uint8_t* answer) { return Le32(answer); }

}  // namespace morvell::modules
