// The frames a view keeps: a ring of the newest ones (the oldest go first),
// the queue the listener fills on the exchanging threads and the view empties
// on its timer, and the filters. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "framerow.h"

namespace morvell::frames {

inline constexpr size_t kFrameRingCapacity = 100000;

// Thread-safe, bounded: a listener never waits for the view. An answer gets
// its time since the request here, from the request it follows.
class TFrameQueue {
 public:
  explicit TFrameQueue(size_t capacity = kFrameRingCapacity) : capacity_(capacity) {}
  void Push(TFrameRow row);
  std::vector<TFrameRow> TakeAll();
  uint64_t Dropped() const;

 private:
  mutable std::mutex mutex_;
  std::deque<TFrameRow> rows_;
  size_t capacity_;
  uint64_t dropped_ = 0;
  uint32_t lastSequence_ = 0;
  int64_t lastRequestUs_ = 0;
};

class TFrameRing {
 public:
  explicit TFrameRing(size_t capacity = kFrameRingCapacity) : capacity_(capacity) {}
  // Adds the rows; returns how many of the oldest left to make room.
  size_t Add(std::vector<TFrameRow> rows);
  size_t Size() const { return rows_.size(); }
  const TFrameRow& At(size_t i) const { return rows_[i]; }
  void Clear() { rows_.clear(); }

 private:
  std::deque<TFrameRow> rows_;
  size_t capacity_;
};

struct TFrameFilter {
  std::optional<int32_t> address;
  std::optional<int32_t> command;
  std::optional<int32_t> verdict;
  bool errorsOnly = false;  // any verdict but good
  bool Matches(const TFrameRow& row) const;
};

}  // namespace morvell::frames
