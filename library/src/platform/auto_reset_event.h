#pragma once
// An auto-reset event: a successful wait consumes the signal. Closing wakes
// every waiter, and their waits fail; the object itself outlives the channel
// through shared ownership, so a waiter never touches freed memory.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace io4710::platform {

class AutoResetEvent {
 public:
  enum WaitResult : int32_t { Obtained = 0, Timeout = 0x102, Abandoned = 0x80 };

  explicit AutoResetEvent(bool signalled) : signalled_(signalled) {}

  WaitResult wait(int32_t ms);
  void set();
  void reset();
  void close();
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_;
  bool closed_ = false;
};

}  // namespace io4710::platform
