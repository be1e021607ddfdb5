// A fault curve as the device sends it, through the runner: an identity
// answer, one answer of 20 curve samples, then the sensor state and the
// stop-write mask. The samples decode into finite values whatever the bytes,
// and the crash-curve conversion points at the last sample.
#include <cmath>

#include "fuzz_check.h"
#include "io4710.h"
#include "memory_line.h"

using io4710::fuzzing::MemoryLine;

using morvell::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryLine line(data, size);
  const int32_t h = line.handle();
  TSensorType identity{};
  const TSensorType* known = ipcGetType(h, 1, &identity) ? &identity : nullptr;

  uint8_t raw[IO_CURVE_SAMPLES * IO_CURVE_SAMPLE_SIZE] = {};
  if (ipcGetFormCurve(h, 1, 0, raw, 0, 0)) {
    TRealCurve curve[IO_CURVE_SAMPLES];
    check(xSensorCrashCurveRealCrashCurve(raw, curve, IO_CURVE_SAMPLES, known) == curve + IO_CURVE_SAMPLES - 1);
    for (const TRealCurve& s : curve)
      for (double v : {s.currentA, s.currentB, s.currentC, s.voltageA, s.voltageB, s.voltageC}) check(std::isfinite(v));
    for (int i = 0; i < IO_CURVE_SAMPLES; ++i)
      check(datGetRangeForCurveValue(raw[i * IO_CURVE_SAMPLE_SIZE] | (raw[i * IO_CURVE_SAMPLE_SIZE + 1] << 8)) ==
            ((raw[i * IO_CURVE_SAMPLE_SIZE + 1] & 0x80) ? 2 : 1));
  }
  check(xSensorCrashCurveRealCrashCurve(raw, nullptr, IO_CURVE_SAMPLES, known) == nullptr);
  check(xSensorCurveRealCurve(raw, nullptr, known, 0) == 0);

  uint8_t extended[3], mask[2];
  ipcGetExtendCurveParam(h, 1, extended);
  ipcGetStopWriteCurveMask(h, 1, mask);
  return 0;
}
