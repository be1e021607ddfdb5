/*
 * Writes each frame the library reports as one line on the given stream, for as long as an
 * instance lives. The constructor registers OnFrame with the instance as its user pointer, and the
 * destructor clears that callback. An answer whose sequence matches the last request gets its
 * delay since that request.
 */
#include "framelistener.h"

#include <chrono>

#include "frames/framerow.h"
#include "io4710/frame_trace.h"

namespace morvell::cli {

FrameListener::FrameListener(std::ostream& out, bool json) : out_(out), json_(json) {
  xSetFrameCallback(&FrameListener::OnFrame, this);
}

FrameListener::~FrameListener() { xSetFrameCallback(nullptr, nullptr); }

void FrameListener::OnFrame(void* user, const TFrameRecord* record) {
  auto& self = *static_cast<FrameListener*>(user);
  const int64_t wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  frames::TFrameRow row = frames::FrameRowFrom(*record, wallMs);
  // The first frame seen fixes the zero time for every line's offset.
  if (self.startUs_ < 0) self.startUs_ = row.timeUs;
  if (row.direction == IO_FRAME_OUT) {
    self.lastSequence_ = row.sequence;
    self.lastRequestUs_ = row.timeUs;
  } else if (row.sequence != 0 && row.sequence == self.lastSequence_) {
    row.sinceRequestUs = row.timeUs - self.lastRequestUs_;
  }
  self.out_ << (self.json_ ? frames::FrameJsonLine(row, self.startUs_) : frames::FrameTextLine(row, self.startUs_))
            << '\n';
  self.out_.flush();
}

}  // namespace morvell::cli
