#pragma once
// Keeping a serial line in step with its devices. An answer that arrives
// after its exchange was given up must never be taken as the answer to the
// next request: the runner marks the line unsettled for the device that
// failed, and the next exchange with that device (or a broadcast) first waits
// until the line has been quiet for the read timeout, discarding what comes.
// Requests to other devices need no wait: their answers carry their address
// and a foreign one is refused.
#include <cstdint>

#include "channel_table.h"

namespace io4710 {

// However long a babbling line keeps talking, the wait ends after this long.
inline constexpr int32_t kSettleLimitMs = 3000;

// Before a request to `address` that expects an answer: waits out a late
// answer of an earlier failed exchange with that device. Returns the number
// of bytes discarded.
size_t settleBefore(const ChannelRef& c, uint16_t address);

// After an exchange with `address` that expected an answer: a failure leaves
// the line unsettled for that device, a success settles it.
void noteExchange(const ChannelRef& c, uint16_t address, bool ok);

}  // namespace io4710
