#pragma once
// CRC-16/XMODEM of the reference instruments' frames (polynomial 0x1021,
// initial 0, no reflection), as the instrument computes it.
#include <cstddef>
#include <cstdint>

namespace morvell::sim {

uint16_t xmodemCrc(const uint8_t* data, size_t size);

}  // namespace morvell::sim
