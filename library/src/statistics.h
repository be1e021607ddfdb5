/*
 * Defines the 29 per-channel counters as an enum whose values are their positions, and a
 * Statistics struct holding one relaxed atomic per position. Writers add, set or OR into a counter
 * while a monitor reads it mid-exchange. The static_asserts require a lock-free atomic the size of
 * a uint32_t, so that the counter array can be handed out as plain 32-bit values in enum order.
 */
#pragma once
// The 29 counters of a channel, by position (the port monitor shows them in
// this order). Relaxed atomics: a monitor may read mid-exchange.
#include <atomic>
#include <cstdint>

namespace io4710 {

// Positions are fixed, including the Unused entries, so a new counter belongs before StatCount and
// changes the count checked below.
enum Stat : int {
  StatBytesSent = 0,
  StatBytesReceived,
  StatHeadersSent,
  StatResponsesComplete,
  StatEndPackets,
  StatHeaderPackets,
  StatDataPackets,
  StatLastCommand,
  StatLastAddress,
  StatHunt1,
  StatHunt2,
  StatHunt3,
  StatUnused13,
  StatExpected,
  StatReceived,
  StatLastLength,
  StatLineErrors,
  StatFailedWrites,
  StatFailedReads,
  StatUnused20,
  StatStartNotFound,
  StatShortReads,
  StatUnused23,
  StatEmptyReads,
  StatHeaderCrcErrors,
  StatDataCrcErrors,
  StatEndCrcErrors,
  StatUnused28,
  StatLengthErrors,
  StatCount
};
// Fails the build if an entry is added or removed.
static_assert(StatCount == 29);
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the counters are handed out as a plain array of 32-bit values");

struct Statistics {
  std::atomic<uint32_t> v[StatCount];

  // Increments by 1 unless a count is given.
  void add(Stat s, uint32_t n = 1) { v[s].fetch_add(n, std::memory_order_relaxed); }
  void set(Stat s, uint32_t n) { v[s].store(n, std::memory_order_relaxed); }
  // Accumulates bits, so flags stay set until clear().
  void orBits(Stat s, uint32_t bits) { v[s].fetch_or(bits, std::memory_order_relaxed); }
  uint32_t get(Stat s) const { return v[s].load(std::memory_order_relaxed); }
  // Zeroes all 29 counters one by one; a reader may see some cleared and some not.
  void clear() {
    for (auto& x : v) x.store(0, std::memory_order_relaxed);
  }
};

}  // namespace io4710
