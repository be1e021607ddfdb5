// The exported CRC.
#include "crc.h"
#include "io4710/frames.h"

using io4710::crc16;

// Swaps the CRC's bytes, so stored little-endian the high byte comes first, as on the line. Null
// data or a non-positive length gives 0.
IO4710_API uint16_t _CalcCRC(const uint8_t* data, int32_t length) {
  if (!data || length <= 0) return 0;
  const uint16_t c = crc16(data, static_cast<size_t>(length));
  return static_cast<uint16_t>((c >> 8) | (c << 8));
}
