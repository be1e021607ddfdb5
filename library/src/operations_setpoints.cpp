// Setpoints: the block by type, written part by part.
#include <cstring>

#include "command_codes.h"
#include "decode_le.h"
#include "errors.h"
#include "io4710/operations.h"
#include "operation_request.h"
#include "sequence_hold.h"

using namespace io4710;

namespace {

constexpr uint32_t kMaskSetpoints = 0x1000;
// This pause separates successive part writes in ipcSetStatus.
constexpr int32_t kPartPauseMs = 1200;
// A type-1 device lacks parts 8 and 9: its 3-byte parts sit at 14..22 where
// the program's block has them at 18..26.
constexpr int kType1Gap = 14, kType1GapSize = 4, kType1Tail = 9;

}  // namespace

// Zeroes the whole IO_SETPOINT_BLOCK_SIZE block and reads the type's size into its start. Unknown
// types set ErrBadParameter.
IO4710_API int32_t ipcGetStatus(io_handle_t h, int32_t address, int32_t type, uint8_t* out46) {
  if (!out46) return 0;
  std::memset(out46, 0, IO_SETPOINT_BLOCK_SIZE);
  const int32_t size = xStatusSizeFromType(type);
  if (size == 0) {
    setLastError(ErrBadParameter);
    return 0;
  }
  op::Params p;
  le::put32(p.b, kMaskSetpoints);
  if (!op::read(h, address, cmd::ReadData, out46, size, p)) return 0;
  // For type 1, the 9-byte tail moves from offset 14 to 18 and bytes 14..17 are zeroed, so both
  // types share one layout.
  if (type == 1) {
    std::memmove(out46 + kType1Gap + kType1GapSize, out46 + kType1Gap, kType1Tail);
    std::memset(out46 + kType1Gap, 0, kType1GapSize);
  }
  return 1;
}

IO4710_API int32_t ipcSetStatus(io_handle_t h, int32_t address, int32_t type, uint32_t password,
                                const uint8_t* block46) {
  const int32_t count = xStatusCountFromType(type);
  if (count == 0 || !block46) {
    setLastError(ErrBadParameter);
    return 0;
  }
  uint8_t device[IO_SETPOINT_BLOCK_SIZE];
  std::memcpy(device, block46, sizeof device);
  // For type 1, bytes 18..26 move back to 14..22, the layout the device expects.
  if (type == 1) std::memmove(device + kType1Gap, block46 + kType1Gap + kType1GapSize, kType1Tail);
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  int offset = 0;
  // Parts are numbered from 0, and each part's size comes from xStatusSizeFromNumber. A failed
  // part ends the loop, and the parts sent before it stay written.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t partSize = xStatusSizeFromNumber(type, i + 1);
    op::Params p;
    p.b[0] = static_cast<uint8_t>(i);
    std::memcpy(p.b + 1, device + offset, partSize);
    offset += partSize;
    if (!op::send(h, address, cmd::WriteSetpoints, p, cmd::PreWriteEnable | cmd::PrePassword0, password)) return 0;
    op::pause(kPartPauseMs);
  }
  return 1;
}

// Writes one kParamBytes block as it stands, with the same write-enable and password steps. Byte 0
// of block9 lands where ipcSetStatus puts the part number.
IO4710_API int32_t ipcSetSetting(io_handle_t h, int32_t address, uint32_t password, const uint8_t* block9) {
  if (!block9) return 0;
  op::Params p;
  std::memcpy(p.b, block9, kParamBytes);
  return op::send(h, address, cmd::WriteSetpoints, p, cmd::PreWriteEnable | cmd::PrePassword0, password);
}
