// A fuzz target's own promise: when it does not hold the run stops as on a
// crash, and libFuzzer keeps the input that broke it.
#pragma once

namespace morvell::fuzzing {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace morvell::fuzzing
