// Exported data reads: the raw answer of a mask, and the same decoded.
#include <array>

#include "command_codes.h"
#include "commands.h"
#include "decode_blocks.h"
#include "decode_le.h"
#include "decode_mask.h"
#include "errors.h"
#include "io4710/decode.h"

namespace {

// Room for the raw answer of any mask.
constexpr size_t kRawRoom = 1024;

}  // namespace

int32_t ipcGetData(io_handle_t handle, int32_t address, uint32_t mask, void* buffer, int32_t size) {
  const int32_t expected = io4710::decode::dataSize(mask);
  if (size < expected) {
    io4710::setLastError(io4710::ErrBufferTooSmall);
    return 0;
  }
  if (expected > 0 && !buffer) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  uint8_t params[io4710::kParamBytes] = {};
  io4710::le::put32(params, mask);
  return io4710::cmdRun(handle, static_cast<uint16_t>(address), io4710::cmd::ReadData, params, buffer, expected, 0,
                        0);
}

int32_t ipcGetRealData(io_handle_t handle, int32_t address, uint32_t mask, void* out, int32_t size) {
  TSensorType record{};
  if (!ipcGetType(handle, address, &record)) return 0;
  if (size < io4710::decode::realDataSize(mask)) {
    io4710::setLastError(io4710::ErrBufferTooSmall);
    return 0;
  }
  if (!out) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  // The device sends some blocks wider than the plain size says (timestamp,
  // minimum and maximum): read exactly what this device sends.
  const auto id = io4710::identity::fromRecord(record);
  const int32_t expected = io4710::decode::dataSizeByModel(mask, id);
  std::array<uint8_t, kRawRoom> raw{};
  if (expected > static_cast<int32_t>(raw.size())) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  uint8_t params[io4710::kParamBytes] = {};
  io4710::le::put32(params, mask);
  if (!io4710::cmdRun(handle, static_cast<uint16_t>(address), io4710::cmd::ReadData, params, raw.data(), expected, 0,
                      0))
    return 0;
  io4710::decode::decodeData(static_cast<uint8_t*>(out), raw.data(), mask, id);
  return 1;
}
