// RK3794 sensor modules and the RK3791 frequency measuring module.
#include "decode_le.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {

// rk3794SetShiftZero puts this selector in parameter byte 0; rk3794SetDiapason puts its point in
// that same byte.
constexpr uint8_t kShiftZero = 2;

// Command 160 answers with 10 bytes that say nothing the caller needs.
int32_t set3794(io_handle_t h, int32_t address, const op::Params& p) {
  // The answer lands in a local buffer and is dropped, so only success or failure comes back to
  // the caller.
  uint8_t discard[IO_RK_DATA_SIZE];
  return op::read(h, address, rkcmd::Set3794, discard, sizeof discard, p);
}

}  // namespace

IO4710_API int32_t rk3794SetDiapason(io_handle_t h, int32_t address, int32_t point) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(point);
  return set3794(h, address, p);
}

IO4710_API int32_t rk3794SetShiftZero(io_handle_t h, int32_t address, int32_t value) {
  op::Params p;
  p.b[0] = kShiftZero;
  // value follows the selector as 16 bits little-endian in bytes 1..2.
  le::put16(p.b + 1, static_cast<uint16_t>(value));
  return set3794(h, address, p);
}

IO4710_API int32_t rk3794GetData(io_handle_t h, int32_t address, uint8_t* out8) {
  return op::read(h, address, rkcmd::GetData3794, out8, IO_RK3794_DATA_SIZE);
}

// RK3791 is always addressed at the fixed IO_RK3791_ADDRESS, which is why these functions take no
// address.
IO4710_API int32_t rk3791Start(io_handle_t h) { return op::send(h, IO_RK3791_ADDRESS, rkcmd::Start3791); }

IO4710_API int32_t rk3791GetData(io_handle_t h, uint8_t* out7) {
  return op::read(h, IO_RK3791_ADDRESS, rkcmd::GetData3791, out7, IO_RK3791_DATA_SIZE);
}
