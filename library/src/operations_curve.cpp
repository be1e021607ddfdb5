// The load curve and the fault-curve state.
#include <cstring>

#include "command_codes.h"
#include "decode_le.h"
#include "io4710/decode.h"
#include "io4710/operations.h"
#include "operation_request.h"

using namespace io4710;

// start fills bytes 0..1 little-endian, and b and c fill bytes 2 and 3. The answer is
// IO_CURVE_SAMPLES samples of IO_CURVE_SAMPLE_SIZE bytes each, so buffer240 must hold their
// product.
IO4710_API int32_t ipcGetFormCurve(io_handle_t h, int32_t address, int32_t start, uint8_t* buffer240, int32_t b,
                                   int32_t c) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(start));
  p.b[2] = static_cast<uint8_t>(b);
  p.b[3] = static_cast<uint8_t>(c);
  return op::read(h, address, cmd::ReadCurveForm, buffer240, IO_CURVE_SAMPLES * IO_CURVE_SAMPLE_SIZE, p);
}

IO4710_API int32_t ipcRestoreCrashCurve(io_handle_t h, int32_t address) {
  return op::send(h, address, cmd::RestoreCrashCurve);
}

IO4710_API int32_t ipcGetSensorState(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, cmd::ReadSensorState, out2, 2);
}

IO4710_API int32_t ipcGetExtendCurveParam(io_handle_t h, int32_t address, uint8_t* out3) {
  // out3 is zeroed first, so a failed read leaves zeros rather than stale bytes.
  if (out3) std::memset(out3, 0, 3);
  uint8_t answer[5];
  // This is the same ReadSensorState command as ipcGetSensorState, but it reads 5 bytes and
  // returns bytes 2..4.
  if (!op::read(h, address, cmd::ReadSensorState, answer, sizeof answer)) return 0;
  if (out3) std::memcpy(out3, answer + 2, 3);
  return 1;
}

IO4710_API int32_t ipcSetStopWriteCurveMask(io_handle_t h, int32_t address, const uint8_t* mask2) {
  if (!mask2) return 0;
  op::Params p;
  std::memcpy(p.b, mask2, 2);
  return op::send(h, address, cmd::SetStopCurveMask, p, cmd::PreWriteEnable);
}

IO4710_API int32_t ipcGetStopWriteCurveMask(io_handle_t h, int32_t address, uint8_t* mask2) {
  return op::read(h, address, cmd::ReadStopCurveMask, mask2, 2);
}

// Converts count raw samples, each IO_CURVE_SAMPLE_SIZE bytes apart, into scaled values using
// identity. A null buffer or count <= 0 returns 0 without touching out.
IO4710_API int32_t xSensorCurveRealCurve(const uint8_t* raw, TRealCurve* out, const TSensorType* identity,
                                         int32_t count) {
  if (!raw || !out || count <= 0) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* s = raw + i * IO_CURVE_SAMPLE_SIZE;
    // On the wire: voltage A, current A, voltage B, current B, voltage C, current C.
    out[i].currentA = datGetTrueCurrentForCurve(le::s16(s + 2), identity);
    out[i].currentB = datGetTrueCurrentForCurve(le::s16(s + 6), identity);
    out[i].currentC = datGetTrueCurrentForCurve(le::s16(s + 10), identity);
    out[i].voltageA = datGetTrueVoltageForCurve(le::s16(s + 0), identity);
    out[i].voltageB = datGetTrueVoltageForCurve(le::s16(s + 4), identity);
    out[i].voltageC = datGetTrueVoltageForCurve(le::s16(s + 8), identity);
  }
  return 1;
}

// Converts the whole crash curve and returns a pointer to its last sample; for example, count 3
// gives out + 2. Note that identity and count come in the opposite order to xSensorCurveRealCurve.
// The result is nullptr when the conversion rejects its input.
IO4710_API TRealCurve* xSensorCrashCurveRealCrashCurve(const uint8_t* raw, TRealCurve* out, int32_t count,
                                                       const TSensorType* identity) {
  if (!xSensorCurveRealCurve(raw, out, identity, count)) return nullptr;
  return out + (count - 1);
}
