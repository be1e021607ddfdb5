/*
 * Holds the library channel handles of the two slots, A and B, in process-wide atomics.
 * OpenChannel or AdoptChannel fills a slot, and CloseChannel closes and clears it. The Require
 * checks test which slots hold a channel.
 */
#include "core/channelslots.h"

#include <algorithm>
#include <atomic>

#include "core/channelhost.h"
#include "core/channeltexts.h"
#include "core/messageservice.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "io4710.h"

namespace morvell {
namespace {

// Process-wide, as the library's channels are; read by worker threads.
std::atomic<int32_t> channelSlots[2] = {-1, -1};
TChannelHost* host = nullptr;

}  // namespace

void SetChannelHost(TChannelHost* h) { host = h; }
TChannelHost* ChannelHost() { return host; }

bool OpenChannel(TChannelSlot slot, int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode,
                 const QString& path) {
  const QByteArray p = path.toUtf8();
  const int32_t h = comOpenDevice(port, speed, canalMode, rtsMode, p.isEmpty() ? "" : p.constData());
  if (h == IO4710_NO_CHANNEL) return false;
  const int32_t timeout = settings::TimeOutConstant.Read();
  // A setting of 0 leaves the library's timeout alone, and network channels are skipped. Smaller
  // values are raised to 100, so 40 becomes 100.
  if (timeout != 0 && canalMode != IO_CANAL_NETWORK) comSetTimeOutConstant(h, std::max(timeout, 100));
  channelSlots[slot] = h;
  return true;
}

bool AdoptChannel(TChannelSlot slot, int32_t handle) {
  if (handle == IO4710_NO_CHANNEL) return false;
  channelSlots[slot] = handle;
  return true;
}

bool CloseChannel(TChannelSlot slot) {
  const int32_t h = channelSlots[slot];
  // An empty slot, or a close that does not return 1, fails and leaves the slot as it was.
  if (h == IO4710_NO_CHANNEL || comCloseDevice(h) != 1) return false;
  channelSlots[slot] = IO4710_NO_CHANNEL;
  // Only slot A has its text in the host cleared, and only when a host has been set.
  if (slot == ChannelA && host) host->SetChannelText(QString(), false);
  return true;
}

// Indexes other than 0 and 1 give the no-channel value.
int32_t ChannelOf(int index) { return index == 0 || index == 1 ? channelSlots[index].load() : IO4710_NO_CHANNEL; }

bool RequireAnyChannel() {
  if (channelSlots[ChannelA] != IO4710_NO_CHANNEL || channelSlots[ChannelB] != IO4710_NO_CHANNEL) return true;
  return Messages().ShowError(QString::fromUtf8(texts::kNoActiveChannels));
}

bool RequireWorkingChannel() {
  if (channelSlots[ChannelA] != IO4710_NO_CHANNEL) return true;
  // Unlike RequireAnyChannel, a channel in slot B alone does not count.
  return MsgNoOpenPort();
}

}  // namespace morvell
