#include "core/modbustime.h"

#include <cstring>

namespace morvell {

TSystemTime UnpackModbusTime(const uint8_t* b) {
  const unsigned msInMinute = static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8);
  TSystemTime t{};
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

TSystemTime UnpackModbusTime(const TModbusTime& packed) { return UnpackModbusTime(packed.bytes); }

TModbusTime PackModbusTime(const TSystemTime& t) {
  const unsigned msInMinute = (t.wSecond * 1000u + t.wMilliseconds) & 0xFFFFu;
  TModbusTime packed{};
  packed.bytes[0] = static_cast<uint8_t>(msInMinute & 0xFF);
  packed.bytes[1] = static_cast<uint8_t>(msInMinute >> 8);
  packed.bytes[2] = static_cast<uint8_t>(t.wMinute & 0x3F);
  packed.bytes[3] = static_cast<uint8_t>(t.wHour & 0x1F);
  packed.bytes[4] = static_cast<uint8_t>((t.wDay & 0x1F) | ((t.wDayOfWeek & 0x07) << 5));
  packed.bytes[5] = static_cast<uint8_t>(t.wMonth & 0x0F);
  packed.bytes[6] = static_cast<uint8_t>((t.wYear - 2000) & 0x7F);
  return packed;
}

}  // namespace morvell
