/*
 * Keeps the handles of slots A and B in two process-wide atomics, each -1 while empty, and opens,
 * adopts and closes library channels into them. Every open goes through OpenWithSettings, so slot
 * and loose channels get the same stored read timeout. A loose channel stays with its caller, and
 * CloseLooseChannel checks both slots before closing one. Closing slot A clears the status text of
 * the host set by SetChannelHost, and nothing is drawn while no host is set.
 */
#include "channels/channelslots.h"

#include <algorithm>
#include <atomic>

#include "channels/channelhost.h"
#include "channels/channeltexts.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "io4710.h"

namespace morvell {
namespace {

// Process-wide, as the library's channels are; read by worker threads.
std::atomic<int32_t> channelSlots[2] = {-1, -1};
// A plain pointer, null until SetChannelHost; CloseChannel tests it before each use.
TChannelHost* host = nullptr;

}  // namespace

void SetChannelHost(TChannelHost* h) { host = h; }
TChannelHost* ChannelHost() { return host; }

namespace {

// A channel as the program opens it: the user's extra read timeout applied
// (at least 100 ms) to every channel but a network one.
int32_t OpenWithSettings(int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode, const QString& path) {
  const QByteArray p = path.toUtf8();
  // An empty path is passed as an empty C string rather than a null pointer.
  const int32_t h = comOpenDevice(port, speed, canalMode, rtsMode, p.isEmpty() ? "" : p.constData());
  if (h == IO4710_NO_CHANNEL) return h;
  const int32_t timeout = settings::TimeOutConstant.Read();
  // A stored 0 leaves the library's own read timeout; any other value is raised to 100 at least,
  // so a stored 40 opens with 100.
  if (timeout != 0 && canalMode != IO_CANAL_NETWORK) comSetTimeOutConstant(h, ReadTimeoutConstant(timeout));
  return h;
}

}  // namespace

int32_t ReadTimeoutConstant(int32_t stored) {
  constexpr int32_t kLeast = 100;
  // Examples: 40 and -5 both give 100, and 5000 stays 5000; only the lower bound is applied here.
  return std::max(stored, kLeast);
}

bool OpenChannel(TChannelSlot slot, int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode,
                 const QString& path) {
  const int32_t h = OpenWithSettings(port, speed, canalMode, rtsMode, path);
  if (h == IO4710_NO_CHANNEL) return false;
  channelSlots[slot] = h;
  return true;
}

int32_t OpenLooseChannel(int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode) {
  return OpenWithSettings(port, speed, canalMode, rtsMode, {});
}

void CloseLooseChannel(int32_t handle) {
  if (handle == IO4710_NO_CHANNEL) return;
  // Both slots are compared, because the library may hand the same handle to a slot and to a probe
  // of the same path.
  for (const auto& slot : channelSlots)
    if (slot.load() == handle) return;
  comCloseDevice(handle);
}

bool AdoptChannel(TChannelSlot slot, int32_t handle) {
  if (handle == IO4710_NO_CHANNEL) return false;
  channelSlots[slot] = handle;
  return true;
}

bool CloseChannel(TChannelSlot slot) {
  const int32_t h = channelSlots[slot];
  // An empty slot, or a close the library does not confirm with 1, leaves the slot holding its
  // handle and returns false.
  if (h == IO4710_NO_CHANNEL || comCloseDevice(h) != 1) return false;
  channelSlots[slot] = IO4710_NO_CHANNEL;
  // Only slot A's close reaches the status bar; slot B's leaves the text as it was.
  if (slot == ChannelA && host) host->SetChannelText(QString(), false);
  return true;
}

// The range check keeps any other index from reading past the two-element array.
int32_t ChannelOf(int index) { return index == 0 || index == 1 ? channelSlots[index].load() : IO4710_NO_CHANNEL; }

bool RequireAnyChannel() {
  if (channelSlots[ChannelA] != IO4710_NO_CHANNEL || channelSlots[ChannelB] != IO4710_NO_CHANNEL) return true;
  // ShowError's result is returned as the check's result.
  return Messages().ShowError(QString::fromUtf8(texts::kNoActiveChannels));
}

bool RequireWorkingChannel() {
  if (channelSlots[ChannelA] != IO4710_NO_CHANNEL) return true;
  return MsgNoOpenPort();
}

}  // namespace morvell
