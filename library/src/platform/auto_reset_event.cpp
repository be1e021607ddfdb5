/*
 * Implements the event with one mutex guarding two flags: set() raises signalled_ and wakes one
 * waiter, wait() consumes it, and close() wakes every waiter for good.
 */
#include "platform/auto_reset_event.h"

#include <chrono>

namespace io4710::platform {

AutoResetEvent::WaitResult AutoResetEvent::wait(int32_t ms) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return signalled_ || closed_; };
  // A negative ms waits without limit, and 0 only checks the flags once.
  if (ms < 0)
    cv_.wait(lock, ready);
  else if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), ready))
    return Timeout;
  // Closed wins over a pending signal: after close(), every wait returns Abandoned even if set()
  // came first.
  if (closed_) return Abandoned;
  signalled_ = false;
  return Obtained;
}

void AutoResetEvent::set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  cv_.notify_one();
}

void AutoResetEvent::reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

void AutoResetEvent::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  cv_.notify_all();
}

bool AutoResetEvent::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace io4710::platform
