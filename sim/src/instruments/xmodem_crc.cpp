#include "instruments/xmodem_crc.h"

namespace morvell::sim {

uint16_t xmodemCrc(const uint8_t* data, size_t size) {
  // Table-free, a bit at a time from the top.
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t{data[i]} << 8;
    for (int bit = 0; bit < 8; ++bit) {
      crc <<= 1;
      if (crc & 0x10000) crc ^= 0x11021;
    }
  }
  return static_cast<uint16_t>(crc);
}

}  // namespace morvell::sim
