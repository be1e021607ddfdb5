/*
 * Collects received bytes in pending_ across feed calls and cuts them into requests. A pause
 * longer than gap_ since the previous call first throws away any partial frame. The loop then
 * hunts the start bytes, decodes one kRequestSize window at a time, and erases everything consumed
 * or skipped. An incomplete tail is kept for the next call.
 */
#include "line/request_assembler.h"

namespace morvell::sim {

std::vector<Request> RequestAssembler::feed(std::span<const uint8_t> bytes, Clock::time_point now) {
  // The gap is measured between feed calls, not between bytes, and an empty buffer has nothing to
  // discard.
  if (!pending_.empty() && now - last_ > gap_) pending_.clear();
  last_ = now;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());

  std::vector<Request> out;
  size_t pos = 0;
  while (true) {
    // Hunt the start bytes.
    while (pos + 1 < pending_.size() && !(pending_[pos] == kStart1 && pending_[pos + 1] == kStart2)) ++pos;
    if (pos + 1 >= pending_.size()) {
      // Keep a trailing 05: it may be the first half of the next start.
      if (pos < pending_.size() && pending_[pos] != kStart1) ++pos;
      break;
    }
    // The start bytes were found but the frame is not complete yet: stop, and keep it from pos
    // onward.
    if (pending_.size() - pos < kRequestSize) break;
    std::span<const uint8_t, kRequestSize> frame(pending_.data() + pos, kRequestSize);
    if (auto r = decodeRequest(frame)) {
      out.push_back(*r);
      pos += kRequestSize;
    } else {
      ++rejected_;
      // Moving on by one byte rather than a whole frame lets a real start inside the rejected
      // window still be found.
      ++pos;
    }
  }
  // Only the bytes before pos go, so a partial frame or a lone start byte stays in pending_.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
  return out;
}

}  // namespace morvell::sim
