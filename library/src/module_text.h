#pragma once
// Display text: UTF-8 from the program, Windows-1251 bytes on the wire.
#include <cstddef>
#include <cstdint>
#include <string>

namespace io4710::rk {

struct DeviceText {
  std::string bytes;     // Windows-1251, one byte per character
  size_t sourceBytes = 0;  // UTF-8 bytes of the characters taken
};

// The first `maxChars` characters of `utf8` in Windows-1251. A character the
// code page lacks becomes '?'; so does each byte of a broken UTF-8 sequence.
DeviceText toDeviceText(const char* utf8, size_t maxChars);

// The Windows-1251 byte of one code point, or '?'.
uint8_t cp1251Byte(uint32_t codePoint);

}  // namespace io4710::rk
