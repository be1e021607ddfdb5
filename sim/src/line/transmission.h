#pragma once
// What a device puts on the line for one request: bytes in segments with an
// optional pause after each. Faults shape an answer into a transmission;
// several transmissions at once collide into one garbled stream.
#include <chrono>
#include <optional>
#include <vector>

#include "line/answer.h"
#include "line/faults.h"

namespace morvell::sim {

struct Segment {
  Bytes bytes;
  std::chrono::milliseconds pauseAfter{0};
  // When set, the bytes go out again and again for this long.
  std::chrono::milliseconds repeatFor{0};
};

struct Transmission {
  std::vector<Segment> segments;
  std::chrono::microseconds turnaround{0};
  Bytes joined() const;
};

struct ShapedAnswer {
  Transmission transmission;
  // Set when the device drops off the line after this answer (disconnect fault).
  std::optional<std::chrono::milliseconds> offlineFor;
};

// Applies the device's answer faults due for `command` to an answer (faults
// whose times are spent are used up).
ShapedAnswer shapeAnswer(AnswerPieces pieces, FaultSet& faults, uint8_t command);

// Several devices answering at once: the receiver sees the bytes of all of
// them on top of each other (a bit is 1 when any driver sent 1). The result
// is never allowed to pass for any one device's answer.
Transmission collide(const std::vector<Transmission>& answers);

}  // namespace morvell::sim
