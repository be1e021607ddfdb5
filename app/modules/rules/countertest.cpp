/*
 * Formats the counter test's state word as bit digits and packs the test start parameters. For
 * example, word 0x0102 gives "00000010,00000001": the low byte's bits come first.
 */
#include "countertest.h"

#include "core/littleendian.h"

namespace morvell::modules {

std::string TestStateBits(uint16_t word) {
  std::string s;
  for (int bit = 7; bit >= 0; --bit) s += (word >> bit) & 1 ? '1' : '0';
  s += ',';
  for (int bit = 15; bit >= 8; --bit) s += (word >> bit) & 1 ? '1' : '0';
  return s;
}

std::array<uint8_t, 9> TestStartParameters(uint16_t seconds, int energyKind) {
  std::array<uint8_t, 9> p{};
  StoreLe16(&p[0], seconds);
  p[2] = static_cast<uint8_t>(energyKind);
  return p;
}

}  // namespace morvell::modules
