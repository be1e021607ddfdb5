#pragma once
// Holding a channel's lock across a sequence of commands (a speed change and
// the port's, an address change and its confirmation, setpoints part by part,
// a tariff program): no other thread's command, a network client's included,
// runs in between. Every command this thread runs on the channel meanwhile
// runs inside the hold without waiting for the lock again.
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

class SequenceHold {
 public:
  // Waits for the lock as a command does (bounded); a hold this thread
  // already has on the channel is shared.
  explicit SequenceHold(int32_t handle);
  ~SequenceHold();
  SequenceHold(const SequenceHold&) = delete;
  SequenceHold& operator=(const SequenceHold&) = delete;

  // False when the channel is not listed or its lock was not obtained: the
  // sequence must not start.
  bool held() const { return held_; }

 private:
  ChannelRef channel_;
  int32_t handle_;
  bool held_ = false;
  bool owner_ = false;
};

// True while this thread holds the channel's lock for a sequence.
bool heldByThisThread(int32_t handle);

}  // namespace io4710
