/*
 * Computes CRC-16/XMODEM bit by bit, most significant bit first. Each byte is XORed into the high
 * byte, then eight steps shift left and XOR 0x1021 whenever the bit shifted out was set. A zero
 * length returns 0.
 */
#include "xmodemcrc.h"

namespace morvell {

uint16_t XmodemCrc(const uint8_t* data, size_t length) {
  uint16_t crc = 0;
  for (size_t i = 0; i < length; ++i) {
    crc ^= static_cast<uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>(crc << 1 ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

}  // namespace morvell
