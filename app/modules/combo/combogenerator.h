// The combo test's generator: request frames with random command and
// parameter bytes, sent one byte at a time with a set delay between the
// bytes. Every frame goes out through the library on the channel's handle
// with the channel's lock held, so no other command's bytes come between
// and a closed channel is never written to (its handle is never reused).
#pragma once

#include "io4710.h"
#include "modules/rules/comboframe.h"

#include <cstdint>
#include <functional>

namespace morvell {

struct TComboSettings {
  int delayMs = 0;            // between two bytes
  uint16_t address = 0;
  bool randomAddresses = false;  // a new random address for every frame
};

struct TComboHooks {
  // Pauses `ms`; false once the run was stopped.
  std::function<bool(int ms)> sleep;
  // A random 32-bit number.
  std::function<uint32_t()> random;
  // Told of every frame sent whole (may be empty).
  std::function<void(const modules::TComboFrame&)> sent;
};

inline constexpr int kComboFramePause = 300;

// Sends one frame, byte by byte; false when a write failed or the run was
// stopped (tested after every write and every delay).
bool SendComboFrame(int32_t channel, const modules::TComboFrame& frame, int delayMs, const TComboHooks& hooks);

// Frames until stopped or until the channel refuses a write; returns how
// many frames went out whole.
int RunComboGenerator(int32_t channel, const TComboSettings& settings, const TComboHooks& hooks);

}  // namespace morvell
