#pragma once
// Speed probes: set a speed, probe, and put the line back as it was.
#include <array>
#include <cstdint>

#include "probe_line.h"

namespace io4710::probe {

// The order in which a sweep tries the speeds.
inline constexpr std::array<uint32_t, 8> kSweepSpeeds = {9600, 19200, 57600, 115200, 4800, 38400, 1200, 2400};

// Probes `address` at `speed`; keeps the speed when a device answered and
// `keep` is set, else restores the speed the line had. The caller holds the channel.
bool probeAtSpeed(int32_t handle, const ChannelRef& c, uint16_t address, uint32_t speed, bool keep);

// Tries the sweep speeds in order; returns the first that answered, or 0.
// The speed the line had is restored. The caller holds the channel.
uint32_t sweep(int32_t handle, const ChannelRef& c, uint16_t address);

}  // namespace io4710::probe
