// The columns of a device found by `scan` and of `info`.
#pragma once

#include <cstdint>
#include <string>

#include "io4710.h"
#include "row.h"

namespace morvell::cli {

struct FoundDevice {
  std::string line;     // as given on the command line
  uint32_t speed = 0;   // 0 on a network channel
  int address = 0;
  int32_t answer = IO_MODEL_NONE;  // kvGetType's result: 0x4710, 0x0517 or 0x3700
  TDeviceType identity{};
};

// line, speed, address, kind, model, variant, version, serial, name.
Row ScanRow(const FoundDevice& device);
// The scan columns, then the identity's other fields.
Row InfoRow(const FoundDevice& device);

}  // namespace morvell::cli
