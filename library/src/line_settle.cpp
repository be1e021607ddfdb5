/*
 * Implements the wait that settleBefore and noteExchange share. The transport holds one pending
 * unsettled address: noteExchange sets or clears it after each exchange, and settleBefore drains
 * late bytes before the next exchange that concerns that address.
 */
#include "line_settle.h"

#include <vector>

#include "command_codes.h"
#include "frame_trace.h"
#include "platform/clock.h"
#include "trace.h"

namespace io4710 {

size_t settleBefore(const ChannelRef& c, uint16_t address) {
  platform::Transport& line = *c.transport;
  const int32_t pending = line.unsettledAddress();
  if (pending == platform::Transport::kSettled) return 0;
  // A pending broadcast, or a broadcast request, always waits. Otherwise only a request to the
  // failed device's own address waits.
  const bool broadcast = address == cmd::BroadcastAddress || pending == cmd::BroadcastAddress;
  if (!broadcast && pending != address) return 0;
  // The mark is cleared before draining, so it is gone even if the line never goes quiet before
  // the limit.
  line.takeUnsettled();
  auto& clock = platform::clock();
  const int32_t quietMs = line.readConstantMs();
  const int64_t limit = clock.nowMs() + kSettleLimitMs;
  size_t discarded = 0;
  uint8_t run[32];
  size_t inRun = 0;
  std::vector<uint8_t> all;
  for (;;) {
    uint8_t b = 0;
    // The loop ends at the first gap of quietMs with no byte. A line that keeps talking is ended
    // by the limit check, which runs only after each byte.
    if (line.readWithin(&b, 1, quietMs) != 1) break;
    ++discarded;
    if (frameListenerOn()) all.push_back(b);
    run[inRun++] = b;
    // Bytes are traced in chunks of 32, so 70 late bytes give traces of 32 and 32, then 6 after
    // the loop.
    if (inRun == sizeof run) {
      traceRecord("    LateDiscarded: ", run, inRun);
      inRun = 0;
    }
    if (clock.nowMs() >= limit) break;
  }
  if (inRun > 0) traceRecord("    LateDiscarded: ", run, inRun);
  traceDiscarded(c, address, all.data(), all.size());
  return discarded;
}

void noteExchange(const ChannelRef& c, uint16_t address, bool ok) {
  platform::Transport& line = *c.transport;
  if (!ok) {
    line.markUnsettled(address);
  } else if (line.unsettledAddress() == address) {
    line.takeUnsettled();
  }
}

}  // namespace io4710
