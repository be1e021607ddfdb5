// Parameter and answer layouts of the profile commands (9-byte parameter
// blocks, little-endian numbers).
#pragma once

#include <cstdint>

namespace morvell {

constexpr int kCommandProfilesWrite = 48;  // two parts, write enable and kind-1 password first
constexpr int kCommandProfilesRead = 49;   // 12-byte answer
constexpr int kCommandProfilesStart = 50;  // no answer read
constexpr int kCommandProfilesStop = 51;   // no answer read
constexpr int kProfilesWritePreFlags = 0x11;
constexpr int kProfilesReadAnswerSize = 12;
constexpr int kParameterBlockSize = 9;

struct TProfileValues {
  uint32_t typeMask = 0;
  uint32_t intervalType = 0;
  uint32_t recordInterval = 0;
  uint32_t stopSetpointMask = 0;
  uint32_t recordsAfterStop = 0;

  bool operator==(const TProfileValues&) const = default;
};

// Command 48 part 1: 1, type mask (u32), interval type (u16), record interval (u16).
void BuildProfilesWritePart1(const TProfileValues& values, uint8_t parameters[kParameterBlockSize]);
// Command 48 part 2: 2, stop setpoint mask (u16), records after stop (u16).
void BuildProfilesWritePart2(const TProfileValues& values, uint8_t parameters[kParameterBlockSize]);
// Command 49's answer; the 16-bit values zero-extended.
TProfileValues ParseProfilesReadAnswer(const uint8_t answer[kProfilesReadAnswerSize]);

// True when the values can travel to a device unchanged: interval type,
// record interval, stop mask and records after stop in 16 bits (an interval
// type other than 0 and 1 goes back as it was read).
bool ProfileValuesFitDevice(const TProfileValues& values);

}  // namespace morvell
