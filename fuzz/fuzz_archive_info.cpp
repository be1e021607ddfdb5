// A journal's information (command 30) as devices answer it: byte 0 picks the
// kind, the rest is what the line brings for each reader of the information.
#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t kind = data[0];
  ++data;
  --size;
  {
    MemoryLine line(data, size);
    uint8_t info[15];
    (void)ipcMGetInfo(line.handle(), 1, kind, info);
  }
  {
    MemoryLine line(data, size);
    TMagazineInfoEx extended{};
    (void)ipcMGetInfo2(line.handle(), 1, kind, &extended);
  }
  {
    MemoryLine line(data, size);
    int32_t count = 0, bytes = 0;
    (void)ipcMGetInfoSize(line.handle(), 1, kind, &count, &bytes);
  }
  {
    MemoryLine line(data, size);
    int32_t level = 0;
    (void)ipcMGetClearLevel(line.handle(), 1, kind, &level);
  }
  return 0;
}
