// Exported address commands: read, set and change a device's address.
#include "command_codes.h"
#include "commands.h"
#include "decode_le.h"
#include "errors.h"
#include "io4710/identity.h"
#include "platform/clock.h"
#include "sequence_hold.h"

namespace {

// The address becomes valid on the device some time after it was set.
constexpr int32_t kAfterSetAddressMs = 500;

int32_t changeAddress(io_handle_t handle, int32_t oldAddress, int32_t newAddress, int32_t settleMs) {
  io4710::SequenceHold hold(handle);
  if (!hold.held()) return 0;
  uint16_t current = 0;
  // Without an answer there is no device to give the address to.
  if (!ipcGetAddress(handle, oldAddress, &current)) return 0;
  if (!ipcSetAddress(handle, current, newAddress)) return 0;
  if (settleMs > 0) io4710::platform::clock().sleepMs(settleMs);
  uint16_t confirmed = 0;
  return ipcGetAddress(handle, newAddress, &confirmed);
}

}  // namespace

int32_t ipcGetAddress(io_handle_t handle, int32_t address, uint16_t* out) {
  if (!out) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  uint8_t answer[10] = {};
  const uint8_t params[io4710::kParamBytes] = {};
  // The runner puts the address from the response header into the first two bytes.
  if (!io4710::cmdRun(handle, static_cast<uint16_t>(address), io4710::cmd::ReadAddress, params, answer,
                      sizeof answer, 0, 0))
    return 0;
  *out = io4710::le::u16(answer);
  return 1;
}

int32_t kvGetAddress(io_handle_t handle, int32_t address, uint16_t* out) { return ipcGetAddress(handle, address, out); }

int32_t ipcSetAddress(io_handle_t handle, int32_t address, int32_t newAddress) {
  uint8_t params[io4710::kParamBytes] = {};
  io4710::le::put16(params, static_cast<uint16_t>(address));
  io4710::le::put16(params + 2, static_cast<uint16_t>(newAddress));
  return io4710::cmdRun(handle, static_cast<uint16_t>(address), io4710::cmd::SetAddress, params, nullptr, 0,
                        io4710::cmd::PreWriteEnable, 0);
}

int32_t kvSetAddress(io_handle_t handle, int32_t address, int32_t newAddress) {
  return ipcSetAddress(handle, address, newAddress);
}

int32_t ipcChangeAddress(io_handle_t handle, int32_t oldAddress, int32_t newAddress) {
  return changeAddress(handle, oldAddress, newAddress, kAfterSetAddressMs);
}

int32_t kvChangeAddress(io_handle_t handle, int32_t oldAddress, int32_t newAddress) {
  return changeAddress(handle, oldAddress, newAddress, 0);
}
