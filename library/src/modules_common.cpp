// Commands every module type knows, and the status reset by module type.
#include "decode_le.h"
#include "io4710/modules.h"
#include "module_codes.h"
#include "module_request.h"

using namespace io4710;

namespace {

// The data command of a module type, or 0 for a type without one.
uint8_t dataCommandOf(int32_t type) {
  switch (type) {
    case IO_RK3741: return rkcmd::GetDOut;
    case IO_RK3742: return rkcmd::GetInputs3742;
    case IO_RK3747: return rkcmd::GetData3747;
    case IO_RK3750: return rkcmd::GetData3750;
    case IO_RK3760: return rkcmd::GetData3760;
    default: return 0;
  }
}

// usoResetStatus reads 9 bytes and takes its status from the last one, answer[8].
constexpr int32_t kResetReadSize = 9;

}  // namespace

IO4710_API int32_t rkGetStatus(io_handle_t h, int32_t address, uint8_t* out2) {
  return op::read(h, address, rkcmd::Status, out2, 2);
}

// The two answer bytes are decoded little-endian. A null out is refused, and out stays unchanged
// after a failed read.
IO4710_API int32_t rkGetAddress(io_handle_t h, int32_t address, uint16_t* out) {
  if (!out) return rk::refuse();
  uint8_t answer[2] = {};
  if (!op::read(h, address, rkcmd::ReadAddress, answer, sizeof answer)) return 0;
  *out = le::u16(answer);
  return 1;
}

// Both the current and the new address go in the parameter block, in bytes 0..1 and 2..3. The
// request itself is sent to the current address.
IO4710_API int32_t rkSetAddress(io_handle_t h, int32_t address, int32_t newAddress) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(address));
  le::put16(p.b + 2, static_cast<uint16_t>(newAddress));
  return op::send(h, address, rkcmd::SetAddress, p);
}

IO4710_API int32_t rkGetType(io_handle_t h, int32_t address, uint8_t* out32) {
  return op::read(h, address, rkcmd::Identify, out32, IO_RK_IDENTITY_SIZE);
}

IO4710_API int32_t rkResetStatus(io_handle_t h, int32_t address) { return op::send(h, address, rkcmd::ResetStatus); }

IO4710_API int32_t rkGetInfo(io_handle_t, int32_t, uint8_t*) { return 0; }

// The type picks that module's data command, which is run with parameter byte
// rkcmd::ResetAfterReadByte set to 1. Types without a data command return 0 with nothing sent.
IO4710_API int32_t usoResetStatus(io_handle_t h, int32_t address, int32_t type, uint8_t* out) {
  const uint8_t command = dataCommandOf(type);
  if (command == 0) return 0;
  op::Params p;
  p.b[rkcmd::ResetAfterReadByte] = 1;
  uint8_t answer[kResetReadSize] = {};
  if (!op::read(h, address, command, answer, sizeof answer, p)) return 0;
  // When out is given, it receives only the last answer byte; the rest of the answer is dropped.
  if (out) *out = answer[8];
  return 1;
}
