/*
 * Lets one thread hold a channel's lock across several commands. heldHere is a thread-local list
 * of the handles this thread holds. A SequenceHold waits for the lock, adds its handle to the list
 * and, as owner, removes it and releases the lock when it ends. Any later SequenceHold or
 * ChannelHold on the same handle and thread finds the handle there and shares the hold without
 * waiting. ipcRunHeld wraps a caller's callback in such a hold. Holds are scoped, so an inner
 * sharing hold ends before the owner that registered the handle.
 */
#include "sequence_hold.h"

#include <algorithm>
#include <vector>

#include "io4710/commands.h"
#include "runner_timing.h"

namespace io4710 {
namespace {

// The channels this thread holds for a sequence (a few at most).
thread_local std::vector<int32_t> heldHere;

}  // namespace

// A linear search is enough because a thread lists only the few channels it holds at once.
bool heldByThisThread(int32_t handle) {
  return std::find(heldHere.begin(), heldHere.end(), handle) != heldHere.end();
}

SequenceHold::SequenceHold(int32_t handle) : channel_(findChannel(handle)), handle_(handle) {
  // An unlisted handle leaves held_ false, so the sequence is refused.
  if (!channel_) return;
  if (heldByThisThread(handle)) {
    held_ = true;
    return;
  }
  // The wait is bounded by lockWaitMs(); on a timeout nothing is registered and held() stays
  // false.
  if (channel_.lock->wait(lockWaitMs()) != platform::AutoResetEvent::Obtained) return;
  heldHere.push_back(handle);
  held_ = owner_ = true;
}

SequenceHold::~SequenceHold() {
  if (!owner_) return;
  // Each handle is in the list at most once, because a second hold on it shares instead of
  // pushing, so this erases exactly the owner's entry.
  heldHere.erase(std::find(heldHere.begin(), heldHere.end(), handle_));
  channel_.lock->set();
}

}  // namespace io4710

// Returns 0 for a null callback or a lock not obtained; otherwise returns the callback's result,
// and its commands on the handle run inside this hold.
IO4710_API int32_t ipcRunHeld(io_handle_t handle, TSequenceSteps steps, void* user) {
  if (!steps) return 0;
  io4710::SequenceHold hold(handle);
  if (!hold.held()) return 0;
  return steps(user, handle);
}
