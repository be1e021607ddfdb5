/*
 * Computes the line protocol's CRC-16 from a 256-entry table built at compile time, taking one
 * input byte per step. putCrc and crcMatches both work in the on-line order, high byte first.
 */
#include "crc.h"

#include <array>

namespace io4710 {
namespace {

constexpr uint16_t kPolynomial = 0x9EB3;

// Entry i is the register after byte i, placed in the high half, has been shifted through all
// eight polynomial steps.
constexpr std::array<uint16_t, 256> makeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t r = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      r = (r & 0x8000) ? static_cast<uint16_t>((r << 1) ^ kPolynomial) : static_cast<uint16_t>(r << 1);
    table[i] = r;
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

uint16_t crc16(const uint8_t* data, size_t length) {
  uint16_t r = 0;
  for (size_t i = 0; i < length; ++i)
    r = static_cast<uint16_t>(kTable[((r >> 8) ^ data[i]) & 0xFF] ^ (r << 8));
  return r;
}

void putCrc(const uint8_t* data, size_t length, uint8_t* out) {
  const uint16_t c = crc16(data, length);
  out[0] = static_cast<uint8_t>(c >> 8);
  out[1] = static_cast<uint8_t>(c & 0xFF);
}

bool crcMatches(const uint8_t* data, size_t length) {
  const uint16_t c = crc16(data, length);
  // `data` must have length + 2 readable bytes.
  return data[length] == static_cast<uint8_t>(c >> 8) && data[length + 1] == static_cast<uint8_t>(c & 0xFF);
}

}  // namespace io4710
