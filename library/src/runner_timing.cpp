/*
 * Keeps the lock wait in a relaxed atomic that starts at kLockWaitMs (30000 ms), so a test can
 * change it while other threads read it.
 */
#include "runner_timing.h"

#include <atomic>

namespace io4710 {
namespace {
std::atomic<int32_t> waitMs{kLockWaitMs};
}

int32_t lockWaitMs() { return waitMs.load(std::memory_order_relaxed); }
void setLockWaitMs(int32_t ms) { waitMs.store(ms, std::memory_order_relaxed); }

}  // namespace io4710
