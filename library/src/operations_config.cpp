// The configuration block and the power slices.
#include <cstring>

#include "command_codes.h"
#include "decode_le.h"
#include "errors.h"
#include "io4710/operations.h"
#include "operation_request.h"

using namespace io4710;

namespace {
// The power period lives in byte 4 of the configuration block, and writing it uses selector 4 in
// byte 0.
constexpr int kPowerPeriodByte = 4;
constexpr int32_t kPowerPeriodSelector = 4;
}  // namespace

IO4710_API int32_t ipcGetConfig(io_handle_t h, int32_t address, uint8_t* block9) {
  return op::read(h, address, cmd::ReadConfig, block9, IO_CONFIG_SIZE);
}

IO4710_API int32_t ipcSetConfig(io_handle_t h, int32_t address, int32_t selector, uint8_t* block9) {
  if (!block9) return 0;
  // selector overwrites block9[0] in the caller's own buffer before all IO_CONFIG_SIZE bytes are
  // sent.
  block9[0] = static_cast<uint8_t>(selector);
  op::Params p;
  std::memcpy(p.b, block9, IO_CONFIG_SIZE);
  return op::send(h, address, cmd::WriteConfig, p, cmd::PreWriteEnable);
}

IO4710_API int32_t ipcGetPowerPeriod(io_handle_t h, int32_t address, uint8_t* out) {
  uint8_t block[IO_CONFIG_SIZE];
  // out is left untouched when the configuration read fails.
  if (!ipcGetConfig(h, address, block)) return 0;
  if (out) *out = block[kPowerPeriodByte];
  return 1;
}

IO4710_API int32_t ipcSetPowerPeriod(io_handle_t h, int32_t address, int32_t period) {
  // The block sent is zero except for byte 0, which holds the selector, and the period at byte 4.
  uint8_t block[IO_CONFIG_SIZE] = {};
  block[kPowerPeriodByte] = static_cast<uint8_t>(period);
  return ipcSetConfig(h, address, kPowerPeriodSelector, block);
}

IO4710_API int32_t ipcGetConfigFrames(io_handle_t h, int32_t address, uint8_t* block3) {
  return op::read(h, address, cmd::ReadPowerSlices, block3, IO_FRAMES_SIZE);
}

IO4710_API int32_t ipcSetConfigFrames(io_handle_t h, int32_t address, const uint8_t* block3) {
  // Byte 0 must be a frames kind from 1 to 3, the range xDataSizeFromFramesType maps. Anything
  // else sets ErrBadParameter and sends nothing.
  if (!block3 || block3[0] < 1 || block3[0] > 3) {
    setLastError(ErrBadParameter);
    return 0;
  }
  op::Params p;
  std::memcpy(p.b, block3, IO_FRAMES_SIZE);
  return op::send(h, address, cmd::SetPowerSlices, p, cmd::PreWriteEnable);
}

// Kinds 1, 2 and 3 map to 2, 4 and 8 bytes, and xFramesTypeFromDataSize inverts this; for example,
// size 4 gives kind 2. Any other input maps to 0.
IO4710_API int32_t xDataSizeFromFramesType(int32_t kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
  }
}

IO4710_API int32_t xFramesTypeFromDataSize(int32_t size) {
  switch (size) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
  }
}
