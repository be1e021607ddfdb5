// Numbers as devices send them: low byte first.
#pragma once

#include <cstdint>

namespace morvell {

inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace morvell
