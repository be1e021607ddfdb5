// One frame on a line as the frame view and the command line show it: the
// listener's record copied (its bytes live only during the call), and its
// text and JSON forms. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io4710/frame_trace.h"

namespace morvell::frames {

struct TFrameRow {
  int64_t timeUs = 0;        // monotonic
  int64_t wallMs = 0;        // milliseconds since 1970, local clock
  int64_t sinceRequestUs = -1;  // answers: time since their request (-1 unknown)
  int32_t channel = -1;
  int32_t direction = 0;     // IO_FRAME_OUT / IO_FRAME_IN
  int32_t verdict = 0;       // IO_FRAME_*
  int32_t address = -1;
  int32_t command = -1;
  uint32_t sequence = 0;
  uint32_t hidden = 0;       // bit i: byte i was a secret
  std::vector<uint8_t> bytes;
};

TFrameRow FrameRowFrom(const TFrameRecord& record, int64_t wallMs);

// "good", "crc", "length", "address", "timeout", "discarded", "send-failed".
const char* VerdictName(int32_t verdict);
// The verdict from its name; -1 for an unknown name.
int32_t VerdictFromName(const std::string& name);
// The command's name in the command table (transducer commands first, then
// those every module knows); empty when it has none.
std::string FrameCommandName(int32_t command);
// "05 64 ** 00 ..." with secret bytes as "**".
std::string FrameHex(const TFrameRow& row);

// One line of text: time since `startUs` in seconds, wall time, Δ since the
// request, direction arrow, channel, address, command and name, length,
// verdict, bytes.
std::string FrameTextLine(const TFrameRow& row, int64_t startUs);
// One JSON object (no line break) with ASCII keys and numbers as numbers.
std::string FrameJsonLine(const TFrameRow& row, int64_t startUs);

}  // namespace morvell::frames
