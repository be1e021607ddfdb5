// What the I/O modules answer: byte 0 picks the reader, the rest is the line.
#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Byte 0 picks the reader, and its high bits also supply the index or count that some readers
  // take.
  const uint8_t pick = data[0];
  MemoryLine line(data + 1, size - 1);
  const io_handle_t h = line.handle();
  uint8_t out[256];
  uint8_t a = 0, b = 0;
  uint16_t word = 0;
  TRK3742Data record{};
  // The modulo spreads the 256 values over 20 cases; for example, pick 229 gives case 9 with 229
  // >> 5 = 7 as its argument.
  switch (pick % 20) {
    case 0: (void)rkGetStatus(h, 1, out); break;
    case 1: (void)rkGetAddress(h, 1, &word); break;
    case 2: (void)rkGetType(h, 1, out); break;
    case 3: (void)rkGetInfo(h, 1, out); break;
    case 4: (void)rkGetDOut(h, 1, out); break;
    case 5: (void)rkGetDOutCfg(h, 1, out); break;
    case 6: (void)rk3742GetICount(h, 1, out); break;
    case 7: (void)rk3742GetDIn(h, 1, out); break;
    case 8: (void)rk3742GetContactNoise(h, 1, out); break;
    case 9: (void)rkNew3742GetTimeNoise(h, 1, pick >> 5, out); break;
    case 10: (void)rk3742GetFixedData(h, 1, out); break;
    case 11: (void)rk3742GetData(h, 1, &record); break;
    case 12: (void)rkGet3760Data(h, 1, out); break;
    case 13: (void)rkGetCountPosition(h, 1, &a, &b); break;
    case 14: (void)rkGet3747Data(h, 1, out); break;
    case 15: (void)rkGet3750Data(h, 1, out); break;
    // pick >> 2 keeps the block number within 0 to 63.
    case 16: (void)rk3750ReadTableBlock(h, 1, pick >> 2, out); break;
    case 17: (void)rk3758GetSensorCount(h, 1, out); break;
    // 1 + (pick >> 5) keeps the count within 1 to 8.
    case 18: (void)rk3758GetTemperature(h, 1, out, 1 + (pick >> 5)); break;
    default: (void)rk3794GetData(h, 1, out); break;
  }
  return 0;
}
