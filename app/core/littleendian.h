// Numbers as devices send them: low byte first.
#pragma once

#include <cstdint>

namespace morvell {

// The first byte is the low one, e.g. {0x34, 0x12} gives 0x1234.
inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadLe24(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16; }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
// Signed numbers in two's complement, sign-extended.
inline int16_t LoadLeS16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
// Bit 23 is the sign, so 0xFFFFFF gives -1 and 0x800000 gives -8388608.
inline int32_t LoadLeS24(const uint8_t* p) {
  const uint32_t v = LoadLe24(p);
  return (v & 0x800000u) ? static_cast<int32_t>(v) - 0x1000000 : static_cast<int32_t>(v);
}
inline void StoreLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Only the low 32 bits are stored, in four bytes with the low byte first. StoreLe16 keeps the low
// 16 bits of what it is given.
inline void StoreLe32(uint8_t* p, uint32_t v) {
  StoreLe16(p, v);
  StoreLe16(p + 2, v >> 16);
}

}  // namespace morvell
