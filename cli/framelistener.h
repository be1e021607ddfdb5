// --frames: every request and answer on the line, as the run makes them, one
// row each on standard error (text, or JSON Lines with --format json), so that
// the command's own rows on standard output stay as they are.
#pragma once

#include <cstdint>
#include <ostream>

#include "io4710/frame_trace.h"

namespace morvell::cli {

class FrameListener {
 public:
  FrameListener(std::ostream& out, bool json);
  ~FrameListener();
  FrameListener(const FrameListener&) = delete;
  FrameListener& operator=(const FrameListener&) = delete;

 private:
  static void OnFrame(void* user, const TFrameRecord* record);

  std::ostream& out_;
  bool json_;
  int64_t startUs_ = -1;
  uint32_t lastSequence_ = 0;
  int64_t lastRequestUs_ = 0;
};

}  // namespace morvell::cli
