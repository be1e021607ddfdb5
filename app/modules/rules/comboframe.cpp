/*
 * Builds the 18-byte combo request: start bytes, address, ten random bytes, and a CRC over bytes
 * 2..15.
 */
#include "comboframe.h"

#include "core/littleendian.h"
#include "io4710/frames.h"

#include <cstddef>

namespace morvell::modules {

TComboFrame BuildComboFrame(uint16_t address, const std::array<uint8_t, 10>& random) {
  TComboFrame f{};
  f[0] = 0x05;
  f[1] = 0x64;
  StoreLe16(&f[4], address);
  for (std::size_t i = 0; i < random.size(); ++i) f[6 + i] = random[i];
  // The two zero bytes 2-3 are included in the 14 CRC bytes.
  const uint16_t crc = _CalcCRC(&f[2], 14);
  StoreLe16(&f[16], crc);
  return f;
}

}  // namespace morvell::modules
