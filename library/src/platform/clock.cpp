/*
 * Keeps the current clock in an atomic pointer that starts at a real clock sleeping on the calling
 * thread. setClock swaps it, and a null argument restores the real one.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace io4710::platform {
namespace {

class RealClock final : public Clock {
 public:
  void sleepMs(int32_t ms) override {
    // Zero or negative pauses return at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

RealClock realClock;
std::atomic<Clock*> current{&realClock};

}  // namespace

int64_t Clock::nowMs() { return monotonicMs(); }

Clock& clock() { return *current.load(std::memory_order_acquire); }

void setClock(Clock* replacement) { current.store(replacement ? replacement : &realClock, std::memory_order_release); }

int64_t monotonicMs() {
  // steady_clock, so changes to the wall clock never move a deadline.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace io4710::platform
