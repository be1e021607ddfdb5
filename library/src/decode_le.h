/*
 * Reads and writes little-endian integers and doubles byte by byte, so raw device answers and
 * packed exported records can be handled at any offset and on any host byte order. Each reader has
 * a matching writer: u16 and put16, u32 and put32, getDouble and putDouble.
 */
#pragma once
// Little-endian reads and writes of raw device data and exported records.
#include <cstdint>
#include <cstring>

namespace io4710::le {

inline uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The 16-bit pattern is reinterpreted as two's complement, so bytes FE FF give 0xFFFE and then -2.
inline int16_t s16(const uint8_t* p) { return static_cast<int16_t>(u16(p)); }
inline uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

inline void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The double's bits are moved through memcpy into an integer and then written low byte first;
// getDouble reverses these steps.
inline void putDouble(uint8_t* p, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}
inline double getDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace io4710::le
