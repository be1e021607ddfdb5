/*
 * Unpacks the 7-byte packed time by masking each field to its bits and adding 2000 to the year.
 */
#include "packedtime.h"

namespace morvell::plain {

TSystemTime UnpackModbusTime(const uint8_t* b) {
  const unsigned msInMinute = static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8);
  TSystemTime t{};
  // Example: bytes 0x10, 0x27 give 10000 ms, that is, second 10 and millisecond 0.
  t.wSecond = static_cast<uint16_t>(msInMinute / 1000);
  t.wMilliseconds = static_cast<uint16_t>(msInMinute % 1000);
  t.wMinute = b[2] & 0x3F;
  t.wHour = b[3] & 0x1F;
  t.wDay = b[4] & 0x1F;
  t.wDayOfWeek = (b[4] >> 5) & 0x07;
  t.wMonth = b[5] & 0x0F;
  t.wYear = static_cast<uint16_t>(2000 + (b[6] & 0x7F));
  return t;
}

}  // namespace morvell::plain
