// The library's fixed pauses recorded instead of slept, for as long as the
// recorder lives: a test sees which pauses a sequence took and does not wait
// them out. Read timeouts still run on the real clock.
#pragma once

#include "io4710/pause_hook.h"

#include <mutex>
#include <vector>

namespace morvell::testing {

class TLibraryPauses {
 public:
  TLibraryPauses() { xSetPauseHook(&TLibraryPauses::Record, this); }
  ~TLibraryPauses() { xSetPauseHook(nullptr, nullptr); }
  TLibraryPauses(const TLibraryPauses&) = delete;
  TLibraryPauses& operator=(const TLibraryPauses&) = delete;

  // The pauses taken so far, in order, in milliseconds.
  std::vector<int> Taken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    taken_.clear();
  }

 private:
  static void Record(int32_t ms, void* self) {
    auto* me = static_cast<TLibraryPauses*>(self);
    std::lock_guard<std::mutex> lock(me->mutex_);
    me->taken_.push_back(ms);
  }

  mutable std::mutex mutex_;
  std::vector<int> taken_;
};

}  // namespace morvell::testing
