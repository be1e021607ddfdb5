// A firmware constant of the library's table (set from the settings at start).
#pragma once

#include <cstdint>

#include "io4710.h"

namespace morvell {

inline uint32_t LibraryFirmware(uint32_t id) {
  TFirmwareConst c{id, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &c);
  return c.value;
}

}  // namespace morvell
