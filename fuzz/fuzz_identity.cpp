// What a device answers to the identify command, through the runner: the same
// line bytes go to kvGetType, ipcGetType and kvGetInfo, which must agree; the
// record then goes through the model checks and the size rules that read it.
#include <cstring>

#include "fuzz_check.h"
#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

namespace {

using morvell::fuzzing::check;

bool isTransducer(int32_t model) { return model == IO_MODEL_4710 || model == IO_MODEL_0517; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDeviceType device;
  int32_t kind;
  {
    MemoryLine line(data, size);
    kind = kvGetType(line.handle(), 1, &device);
  }
  check(isTransducer(kind) || kind == IO_MODEL_MODULE || kind == IO_MODEL_NONE);

  TSensorType sensor;
  std::memset(&sensor, 0xA5, sizeof sensor);
  int32_t found;
  {
    MemoryLine line(data, size);
    found = ipcGetType(line.handle(), 1, &sensor);
  }
  check(found == (isTransducer(kind) ? 1 : 0));
  if (found) {
    check(std::memcmp(&sensor, &device.sensor, sizeof sensor) == 0);
  } else {
    const TSensorType untouched = [] {
      TSensorType s;
      std::memset(&s, 0xA5, sizeof s);
      return s;
    }();
    check(std::memcmp(&sensor, &untouched, sizeof sensor) == 0);  // kept as it was
  }

  uint8_t answer[IO_IDENTITY_ANSWER_SIZE];
  {
    MemoryLine line(data, size);
    check(kvGetInfo(line.handle(), 1, answer) == kind);
  }
  if (kind == IO_MODEL_NONE) return 0;
  check(((answer[0] << 8) | answer[1]) == (kind == IO_MODEL_MODULE ? device.module.type : device.sensor.model));
  if (kind == IO_MODEL_MODULE) return 0;

  // What the program asks of a transducer's record.
  int32_t sink = 0;
  for (int v : {0, 10, 20, 30}) {
    sink += Is4710Model03(&sensor, v) + Is4710Model04(&sensor, v) + Is4710Model05(&sensor, v) +
            Is4710Model06(&sensor, v) + Is4710Model17Ver10(&sensor, v) + Is4710Model17LowVer(&sensor, v) +
            Is4710Model18(&sensor, v) + Is4710Model20(&sensor, v) + Is517Model(&sensor, v);
  }
  sink += IsLongSerial(&sensor) + ipcGetKpp1(&sensor);
  const int32_t type = xStatusTypeFromSensorModel(sensor.variant);
  const int32_t parts = xStatusCountFromType(type);
  for (int32_t n = 1; n <= parts && n < 64; ++n) sink += xStatusSizeFromNumber(type, n);
  sink += xStatusSizeFromType(type);
  for (uint32_t bit = 1; bit <= 0x80000; bit <<= 1) check(_datGetDataSize(bit, &sensor) >= 0);
  check(_datGetDataSize(IO_MASK_ALL_BLOCKS, &sensor) >= 0);
  return sink == 0x7FFFFFFF ? 1 : 0;
}
