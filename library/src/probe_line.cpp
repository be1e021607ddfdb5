#include "probe_line.h"

#include "command_codes.h"
#include "commands.h"
#include "frames.h"
#include "io4710/channels.h"
#include "line_io.h"
#include "platform/auto_reset_event.h"
#include "runner_timing.h"
#include "sequence_hold.h"

namespace io4710::probe {

ChannelHold::ChannelHold(int32_t handle) : channel_(findChannel(handle)) {
  // A raw frame would break the block exchange of a network channel.
  if (!channel_ || channel_.canalMode == IO_CANAL_NETWORK) return;
  if (heldByThisThread(handle)) {  // inside this thread's sequence: its hold serves
    held_ = true;
    return;
  }
  held_ = owner_ = channel_.lock->wait(lockWaitMs()) == platform::AutoResetEvent::Obtained;
}

ChannelHold::~ChannelHold() {
  if (owner_) channel_.lock->set();
}

bool probeAddress(const ChannelRef& c, uint16_t address) {
  uint8_t frame[kRequestSize];
  const uint8_t params[kParamBytes] = {};
  buildRequest(frame, address, cmd::Identify, params);
  if (!frameSendRequest(c, frame)) return false;
  uint8_t answer[kRequestSize] = {};
  size_t got = 0;
  readData(c, answer, sizeof answer, &got);
  return got > 0;
}

}  // namespace io4710::probe
