#pragma once
// How long a command waits for its channel's lock. Tests shorten it.
#include <cstdint>

namespace io4710 {

inline constexpr int32_t kLockWaitMs = 30000;

int32_t lockWaitMs();
void setLockWaitMs(int32_t ms);  // tests only

}  // namespace io4710
