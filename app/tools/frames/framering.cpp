/*
 * Carries frames from the listener's threads to the view, keeps a bounded window of the newest,
 * and filters them. TFrameQueue takes its mutex on every call. Push stamps answers with their
 * delay since the request and drops the oldest row when the queue is full; TakeAll drains the
 * queue. TFrameRing evicts the same way without a lock and reports evictions per batch.
 */
#include "framering.h"

namespace morvell::frames {

void TFrameQueue::Push(TFrameRow row) {
  std::lock_guard lock(mutex_);
  // Only the most recent request is remembered, so an answer is timed only when its sequence
  // matches that request's; sequence 0 never matches.
  if (row.direction == IO_FRAME_OUT) {
    lastSequence_ = row.sequence;
    lastRequestUs_ = row.timeUs;
  } else if (row.sequence != 0 && row.sequence == lastSequence_) {
    row.sinceRequestUs = row.timeUs - lastRequestUs_;
  }
  // The count of dropped rows only grows; TakeAll leaves it unchanged.
  if (rows_.size() >= capacity_) {
    rows_.pop_front();
    ++dropped_;
  }
  rows_.push_back(std::move(row));
}

std::vector<TFrameRow> TFrameQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<TFrameRow> out(std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
  rows_.clear();
  return out;
}

uint64_t TFrameQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

size_t TFrameRing::Add(std::vector<TFrameRow> rows) {
  size_t gone = 0;
  for (TFrameRow& row : rows) {
    // With capacity 4 and six rows, the first two leave and 2 is returned.
    if (rows_.size() >= capacity_) {
      rows_.pop_front();
      ++gone;
    }
    rows_.push_back(std::move(row));
  }
  return gone;
}

bool TFrameFilter::Matches(const TFrameRow& row) const {
  // Each set field must match exactly; unset fields pass, and an empty filter passes every row.
  if (address && row.address != *address) return false;
  if (command && row.command != *command) return false;
  if (verdict && row.verdict != *verdict) return false;
  if (errorsOnly && row.verdict == IO_FRAME_GOOD) return false;
  return true;
}

}  // namespace morvell::frames
