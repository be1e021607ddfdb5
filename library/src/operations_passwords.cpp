// Passwords and the hidden commands.
#include "command_codes.h"
#include "decode_le.h"
#include "io4710/channels.h"
#include "io4710/operations.h"
#include "operation_request.h"
#include "settings.h"

using namespace io4710;

// Byte 0 holds the kind, bytes 1..4 the old password and bytes 5..8 the new one, each
// little-endian. The status and drop wrappers pass kinds 1 and 2.
IO4710_API int32_t kvSetPassword(io_handle_t h, int32_t address, int32_t kind, uint32_t oldPassword,
                                 uint32_t newPassword) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(kind);
  le::put32(p.b + 1, oldPassword);
  le::put32(p.b + 5, newPassword);
  return op::send(h, address, cmd::SetPassword, p, cmd::PreWriteEnable);
}

IO4710_API int32_t ipcSetPasswordStatus(io_handle_t h, int32_t address, uint32_t oldPassword, uint32_t newPassword) {
  return kvSetPassword(h, address, 1, oldPassword, newPassword);
}

IO4710_API int32_t ipcSetPasswordDrop(io_handle_t h, int32_t address, uint32_t oldPassword, uint32_t newPassword) {
  return kvSetPassword(h, address, 2, oldPassword, newPassword);
}

// The password goes little-endian in bytes 0..3, with byte 4 set to 1, and no write-enable step
// precedes it.
IO4710_API int32_t ipcPresetTimePassword(io_handle_t h, int32_t address, uint32_t password) {
  op::Params p;
  le::put32(p.b, password);
  p.b[4] = 1;
  return op::send(h, address, cmd::PresentPassword, p);
}

// Sent under the clock-read command code: bytes 0..1 carry the firmware's hidden prefix constant
// and bytes 2..3 the clear constant, both little-endian.
IO4710_API int32_t ipcXClearPassword(io_handle_t h, int32_t address) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(firmwareConstant(IO_FW_HIDDEN_PREFIX)));
  le::put16(p.b + 2, static_cast<uint16_t>(firmwareConstant(IO_FW_HIDDEN_CLEAR)));
  return op::send(h, address, cmd::ReadClock, p, cmd::PreWriteEnable);
}

// This uses the same prefix, but under the SetClock code, with b and c in bytes 2 and 3 and an
// 8-byte answer read back.
IO4710_API int32_t ipcXGetInsideData(io_handle_t h, int32_t address, int32_t b, int32_t c, uint8_t* out8) {
  op::Params p;
  le::put16(p.b, static_cast<uint16_t>(firmwareConstant(IO_FW_HIDDEN_PREFIX)));
  p.b[2] = static_cast<uint8_t>(b);
  p.b[3] = static_cast<uint8_t>(c);
  return op::read(h, address, cmd::SetClock, out8, 8, p);
}
