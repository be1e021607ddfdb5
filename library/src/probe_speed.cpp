#include "probe_speed.h"

#include "io4710/channels.h"

namespace io4710::probe {

bool probeAtSpeed(int32_t handle, const ChannelRef& c, uint16_t address, uint32_t speed, bool keep) {
  const uint32_t before = comGetSpeed(handle);
  // Without the new speed a device answering at the old one would be
  // reported at the wrong speed.
  const bool answered = comSetSpeed(handle, speed) == 1 && probeAddress(c, address);
  if ((!answered || !keep) && before != 0) comSetSpeed(handle, before);
  return answered;
}

uint32_t sweep(int32_t handle, const ChannelRef& c, uint16_t address) {
  const uint32_t before = comGetSpeed(handle);
  uint32_t found = 0;
  for (const uint32_t speed : kSweepSpeeds) {
    if (comSetSpeed(handle, speed) != 1) continue;
    if (probeAddress(c, address)) {
      found = speed;
      break;
    }
  }
  if (before != 0) comSetSpeed(handle, before);
  return found;
}

}  // namespace io4710::probe
