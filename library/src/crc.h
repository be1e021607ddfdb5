#pragma once
// CRC-16 of the line protocol: polynomial 0x9EB3, initial value 0, MSB first,
// no reflection, no final XOR. On the line the CRC travels high byte first.
#include <cstddef>
#include <cstdint>

namespace io4710 {

uint16_t crc16(const uint8_t* data, size_t length);

// Writes the CRC of data[0..length) high byte first at out[0], out[1].
void putCrc(const uint8_t* data, size_t length, uint8_t* out);

// True when the two bytes after data[0..length) hold its CRC (high byte first).
bool crcMatches(const uint8_t* data, size_t length);

}  // namespace io4710
