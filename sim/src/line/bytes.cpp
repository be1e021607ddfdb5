/*
 * Formats bytes as uppercase two-digit hex separated by single spaces: {0x05, 0x64} gives "05 64".
 */
#include "line/bytes.h"

#include <cstdio>

namespace morvell::sim {

std::string hexText(const uint8_t* data, size_t size) {
  std::string text;
  text.reserve(size * 3);
  char buf[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", data[i]);
    text += buf;
  }
  return text;
}

}  // namespace morvell::sim
