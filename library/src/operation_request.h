#pragma once
// Shorthands for the named operations: one command with its parameter block.
#include <cstdint>

#include "commands.h"
#include "platform/clock.h"

namespace io4710::op {

struct Params {
  uint8_t b[kParamBytes] = {};
};

// A command that expects no answer.
inline int32_t send(int32_t h, int32_t address, uint8_t command, const Params& p = {}, uint8_t pre = 0,
                    uint32_t preValue = 0) {
  return cmdRun(h, static_cast<uint16_t>(address), command, p.b, nullptr, 0, pre, preValue);
}

// A command whose answer of `size` bytes goes to `out`.
inline int32_t read(int32_t h, int32_t address, uint8_t command, void* out, int32_t size, const Params& p = {}) {
  return cmdRun(h, static_cast<uint16_t>(address), command, p.b, out, size, 0, 0);
}

inline void pause(int32_t ms) { platform::clock().sleepMs(ms); }

}  // namespace io4710::op
