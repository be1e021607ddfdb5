// Setpoint blocks (command 26) of every setpoint type, as the line brings them.
#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t type = data[0] % 8;
  MemoryLine line(data + 1, size - 1);
  uint8_t out[64];
  (void)ipcGetStatus(line.handle(), 1, type, out);
  return 0;
}
