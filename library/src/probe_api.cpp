// Exported presence probes used by device search.
#include "command_codes.h"
#include "commands.h"
#include "decode_le.h"
#include "probe_line.h"
#include "io4710/channels.h"
#include "io4710/identity.h"
#include "probe_speed.h"

namespace {

using io4710::probe::ChannelHold;

// found is zeroed first, so a refused hold or a silent sweep both report 0.
int32_t sweepWith(io_handle_t handle, uint16_t address, uint32_t* found) {
  if (found) *found = 0;
  uint32_t speed = 0;
  {
    // One hold covers the whole sweep, so no other exchange runs while the line is at a trial
    // speed. The braces release it before found is written.
    ChannelHold hold(handle);
    if (!hold.held()) return 0;
    speed = io4710::probe::sweep(handle, hold.channel(), address);
  }
  if (found) *found = speed;
  return speed != 0 ? 1 : 0;
}

}  // namespace

// Probes the broadcast address at the line's current speed.
int32_t comCheckDevice(io_handle_t handle) { return comCheckDeviceByAddress(handle, io4710::cmd::BroadcastAddress); }

int32_t comCheckDeviceByAddress(io_handle_t handle, int32_t address) {
  ChannelHold hold(handle);
  if (!hold.held()) return 0;
  return io4710::probe::probeAddress(hold.channel(), static_cast<uint16_t>(address)) ? 1 : 0;
}

int32_t comCheckDeviceSpeed(io_handle_t handle, uint32_t speed, int32_t keep) {
  ChannelHold hold(handle);
  if (!hold.held()) return 0;
  // Only keep == 1 keeps a speed that answered; any other value restores the previous speed.
  return io4710::probe::probeAtSpeed(handle, hold.channel(), io4710::cmd::BroadcastAddress, speed, keep == 1) ? 1
                                                                                                              : 0;
}

int32_t comCheckDeviceAllSpeed(io_handle_t handle, uint32_t* found) {
  return sweepWith(handle, io4710::cmd::BroadcastAddress, found);
}

int32_t comCheckDeviceAllSpeedByAddress(io_handle_t handle, int32_t address, uint32_t* found) {
  return sweepWith(handle, static_cast<uint16_t>(address), found);
}

// Sweeps first, which takes and releases the channel, then holds it again for the address read. A
// device found when that second hold fails still returns 1, with single left at 0.
int32_t comCheckDeviceAllSpeedSingle(io_handle_t handle, uint32_t* found, int32_t* single, uint16_t* address) {
  if (single) *single = 0;
  uint32_t speed = 0;
  if (!comCheckDeviceAllSpeed(handle, &speed)) {
    if (found) *found = 0;
    return 0;
  }
  if (found) *found = speed;
  // The channel stays ours from the speed change to its restoration, so no
  // other exchange runs at the found speed.
  io4710::probe::ChannelHold hold(handle);
  if (!hold.held()) return 1;
  // 0 is taken as an unknown speed: nothing is restored, and the line stays at the found speed.
  const uint32_t before = comGetSpeed(handle);
  uint8_t answer[10] = {};
  io4710::RunOptions held;
  // Tells cmdRun that the hold above is in force for this run.
  held.lockHeld = true;
  const bool read = comSetSpeed(handle, speed) == 1 &&
                    io4710::cmdRun(handle, io4710::cmd::BroadcastAddress, io4710::cmd::ReadAddress, nullptr, answer,
                                   sizeof answer, 0, 0, &held) == 1;
  // The first two answer bytes are read as a little-endian 16-bit address.
  if (read && address) *address = io4710::le::u16(answer);
  if (single) *single = read ? 1 : 0;
  if (before != 0) comSetSpeed(handle, before);
  // Returns 1 even when the address read failed, because a device was found.
  return 1;
}
