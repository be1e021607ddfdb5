/*
 * Converts UTF-8 display text to one Windows-1251 byte per character. toDeviceText walks the input
 * with decodeOne, which yields one code point per sequence, or U+FFFD for a broken one. Each code
 * point goes to cp1251Byte, which maps ASCII directly, the main Cyrillic block by arithmetic and
 * the rest by searching kHighBlock, falling back to '?'.
 */
#include "module_text.h"

#include <array>
#include <cstring>

namespace io4710::rk {
namespace {

// Code points of the bytes 0x80..0xBF (0 where the code page has none).
constexpr std::array<uint16_t, 64> kHighBlock = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Decodes one UTF-8 sequence at `p` (at most `left` bytes); returns its
// length, 1 with code point U+FFFD for a broken one.
size_t decodeOne(const unsigned char* p, size_t left, uint32_t& cp) {
  // Presetting the result means every early return of 1 reports U+FFFD, which cp1251Byte turns
  // into '?'.
  cp = 0xFFFD;
  const unsigned char b = p[0];
  size_t need = 0;
  uint32_t value = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  // The lead byte sets the continuation count, so 0xD0 needs one. Stray continuation bytes and
  // lead bytes from 0xF8 up fall to the last branch.
  if ((b & 0xE0) == 0xC0) need = 1, value = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) need = 2, value = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) need = 3, value = b & 0x07;
  else return 1;
  // The lead byte plus need continuation bytes must fit in what is left. Lead 0xE0 with only two
  // bytes left is broken and consumes just the lead.
  if (need >= left) return 1;
  for (size_t i = 1; i <= need; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
    // For the bytes D0 96 the value becomes (0x10 << 6) | 0x16 = 0x416.
    value = (value << 6) | (p[i] & 0x3F);
  }
  cp = value;
  return need + 1;
}

}  // namespace

uint8_t cp1251Byte(uint32_t cp) {
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  // U+0410..U+044F map in order onto 0xC0..0xFF, so U+0416 gives 0xC6.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<uint8_t>(0xC0 + (cp - 0x0410));
  // Zero entries mark bytes that have no code point and are skipped.
  for (size_t i = 0; i < kHighBlock.size(); ++i)
    if (kHighBlock[i] != 0 && kHighBlock[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return '?';
}

DeviceText toDeviceText(const char* utf8, size_t maxChars) {
  DeviceText out;
  if (!utf8) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const size_t length = std::strlen(utf8);
  // The loop stops at maxChars output bytes or at the end of the input. sourceBytes then tells how
  // much UTF-8 was used: maxChars 2 over three two-byte letters gives 2 bytes and sourceBytes 4.
  while (out.sourceBytes < length && out.bytes.size() < maxChars) {
    uint32_t cp = 0;
    out.sourceBytes += decodeOne(p + out.sourceBytes, length - out.sourceBytes, cp);
    out.bytes.push_back(static_cast<char>(cp1251Byte(cp)));
  }
  return out;
}

}  // namespace io4710::rk
