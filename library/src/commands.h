#pragma once
// The command runner: every device command of the library goes through cmdRun.
#include <cstdint>

namespace io4710 {

inline constexpr int kParamBytes = 9;

// Per-call adjustments that must not touch the process-wide settings.
struct RunOptions {
  int32_t requestPauseMs = -1;  // -1: the library setting; 0 here is a true zero pause
  bool lockHeld = false;        // the caller already holds the channel's lock (a longer sequence)
};

// Runs one command on a channel: waits for the channel's lock, sends the
// pre-commands the flags ask for, sends the request, reads `expected` data
// bytes into `buffer` and paces the line. Returns 1 on success, 0 on failure.
int32_t cmdRun(int32_t handle, uint16_t address, uint8_t command, const uint8_t* params, void* buffer,
               int32_t expected, uint8_t preFlags, uint32_t preValue, const RunOptions* options = nullptr);

}  // namespace io4710
