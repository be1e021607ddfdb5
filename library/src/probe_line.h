#pragma once
// The raw presence probe: an identify request and one read of whatever comes
// back, without start hunting or CRC checks. It holds the channel's lock so
// that it never cuts into another exchange.
#include <cstdint>

#include "channel_table.h"

namespace io4710::probe {

// Holds a channel's lock for a probe or a whole speed sweep.
class ChannelHold {
 public:
  explicit ChannelHold(int32_t handle);
  ~ChannelHold();
  ChannelHold(const ChannelHold&) = delete;
  ChannelHold& operator=(const ChannelHold&) = delete;

  // The channel is listed, is a line (not a network channel) and its lock is held.
  bool held() const { return held_; }
  const ChannelRef& channel() const { return channel_; }

 private:
  ChannelRef channel_;
  bool held_ = false;
  bool owner_ = false;  // released at the end (not a sequence's hold)
};

// Sends the identify request to `address` and reads up to one response
// frame; true when the request went out and at least one byte came back.
// The caller holds the channel.
bool probeAddress(const ChannelRef& c, uint16_t address);

}  // namespace io4710::probe
