// The error byte and the telecontrol outputs.
#include <cstring>

#include "command_codes.h"
#include "decode_le.h"
#include "io4710/channels.h"
#include "io4710/decode.h"
#include "io4710/operations.h"
#include "operation_request.h"
#include "settings.h"

using namespace io4710;

namespace {

// The mask that ipcGetError and ipcGetTU both pass to ipcGetData. Each reads the same 10-byte
// block it returns: byte 9 holds the error and byte 2 holds the output bits.
constexpr uint32_t kMaskStatus = 0x80;
constexpr int32_t kStatusSize = 10;

// Command 7 with a mask and the clear bits of parameter byte 8; the 8 answer
// bytes are not needed.
int32_t readAndClear(io_handle_t h, int32_t address, uint32_t mask, uint8_t clearBits) {
  op::Params p;
  // The mask goes little-endian into the first four parameter bytes and the clear bits into byte
  // 8. ipcClearError (mask 0, bits 0x02) and ipcClearRegTU (mask 0x0001, bits 0x01) differ only in
  // these values.
  le::put32(p.b, mask);
  p.b[8] = clearBits;
  uint8_t discard[8];
  return op::read(h, address, cmd::ReadData, discard, sizeof discard, p);
}

int32_t setOutputs(io_handle_t h, int32_t address, const uint8_t* states, int count) {
  op::Params p;
  // The caller's state bytes fill the start of the parameters, and the firmware guard constant is
  // then stored little-endian at bytes 5 and 6.
  std::memcpy(p.b, states, count);
  le::put16(p.b + 5, static_cast<uint16_t>(firmwareConstant(IO_FW_TU_GUARD)));
  return op::send(h, address, cmd::SetTelecontrol, p);
}

}  // namespace

IO4710_API int32_t ipcGetError(io_handle_t h, int32_t address, uint8_t* out) {
  uint8_t status[kStatusSize] = {};
  // A failed read returns 0 and leaves *out untouched. A null out still performs the read and
  // reports its success.
  if (!ipcGetData(h, address, kMaskStatus, status, sizeof status)) return 0;
  if (out) *out = status[9];
  return 1;
}

IO4710_API int32_t ipcClearError(io_handle_t h, int32_t address) { return readAndClear(h, address, 0, 0x02); }

IO4710_API int32_t ipcClearRegTU(io_handle_t h, int32_t address) { return readAndClear(h, address, 0x0001, 0x01); }

IO4710_API int32_t ipcGetTU(io_handle_t h, int32_t address, uint32_t* out4) {
  // The four entries are zeroed before the read, so a failed read leaves zeros. Each entry then
  // gets one bit of status byte 2: 0x05 gives {1, 0, 1, 0}.
  if (out4) std::memset(out4, 0, 4 * sizeof *out4);
  uint8_t status[kStatusSize] = {};
  if (!ipcGetData(h, address, kMaskStatus, status, sizeof status)) return 0;
  if (out4)
    for (int i = 0; i < 4; ++i) out4[i] = (status[2] >> i) & 1u;
  return 1;
}

IO4710_API int32_t ipcSetTU(io_handle_t h, int32_t address, const uint8_t* states5) {
  // A null state pointer returns 0 without sending anything.
  return states5 ? setOutputs(h, address, states5, 5) : 0;
}

IO4710_API int32_t ipcSetTU18(io_handle_t h, int32_t address, const uint8_t* states8) {
  return states8 ? setOutputs(h, address, states8, 8) : 0;
}

IO4710_API int32_t ipcWriteTU(io_handle_t h, int32_t address, uint32_t password, const uint8_t* block9) {
  if (!block9) return 0;
  op::Params p;
  std::memcpy(p.b, block9, kParamBytes);
  // The send carries the write-enable and password-0 pre-steps, with `password` as their value.
  return op::send(h, address, cmd::WriteTelecontrol, p, cmd::PreWriteEnable | cmd::PrePassword0, password);
}
