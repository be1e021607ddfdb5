#include "comboframe.h"

#include "io4710/frames.h"

#include <cstddef>

namespace morvell::modules {

TComboFrame BuildComboFrame(uint16_t address, const std::array<uint8_t, 10>& random) {
  TComboFrame f{};
  f[0] = 0x05;
  f[1] = 0x64;
  f[4] = static_cast<uint8_t>(address & 0xFF);
  f[5] = static_cast<uint8_t>(address >> 8);
  for (std::size_t i = 0; i < random.size(); ++i) f[6 + i] = random[i];
  const uint16_t crc = _CalcCRC(&f[2], 14);
  f[16] = static_cast<uint8_t>(crc & 0xFF);
  f[17] = static_cast<uint8_t>(crc >> 8);
  return f;
}

}  // namespace morvell::modules
