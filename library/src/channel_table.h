#pragma once
// The table of 30 channels. Handles are issued by the library and never
// reused while the process runs, so a stale handle never reaches a newer
// channel. Entries are shared by a second open only for the same kind of
// channel: a serial port by its number, a network channel by its full path.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/auto_reset_event.h"
#include "platform/transport.h"
#include "statistics.h"

namespace io4710 {

inline constexpr int kChannelCount = 30;

// What an exchange needs of a channel; it keeps the transport and the lock
// alive even if the channel is closed meanwhile.
struct ChannelRef {
  std::shared_ptr<platform::Transport> transport;
  std::shared_ptr<platform::AutoResetEvent> lock;
  Statistics* stats = nullptr;  // the slot's counters: they live as long as the process
  int32_t canalMode = 0;
  int32_t handle = -1;
  explicit operator bool() const { return transport != nullptr; }
};

struct OpenRequest {
  int32_t port = 0;
  uint32_t speed = 0;
  int32_t canalMode = 1;
  int32_t rtsMode = 3;
  std::string path;  // network channels
};

// Finds a listed channel; empty when the handle is not in the table.
ChannelRef findChannel(int32_t handle);

// Opens a channel (or shares an entry). Returns the handle or -1.
int32_t openChannel(const OpenRequest& request);
// Fills an entry with an already opened transport (the network channel and
// tests use it). Line set-up is the caller's. Returns the handle or -1.
int32_t addChannel(const OpenRequest& request, std::shared_ptr<platform::Transport> transport);
// Closes a listed or unlisted handle. Returns 1 when it was open.
int32_t closeChannel(int32_t handle);

// An open that fills no entry (the raw open of a port by name).
int32_t addUnlisted(std::shared_ptr<platform::Transport> transport);
std::shared_ptr<platform::Transport> findAnyTransport(int32_t handle);

int32_t filledCount();
void setLastOpenError(int32_t code);
int32_t lastOpenError();

// Entry fields (in the table's order).
struct ChannelEntry {
  int32_t handle = 0;
  std::shared_ptr<platform::AutoResetEvent> lock;
  uint32_t speed = 0;
  int32_t port = 0;  // 0 = free
  int32_t rtsMode = 0;
  int32_t statLineAddress = 0;
  int32_t modemStatusAddress = 0;
  uint8_t rtsMask = 0;
  int32_t canalMode = 0;
  int32_t retryRead = 0;
  uint8_t radioModem = 0;
  char portName[16] = {};
  char eventName[16] = {};
  int32_t readTimeoutConstant = 0;
  int32_t writeTimeoutConstant = 0;
  int32_t dcdWait = 0;
  int32_t clientCount = 0;
  void* directAccess = nullptr;
  std::string path;  // network channels: the full path they were opened with
  std::shared_ptr<platform::Transport> transport;
  Statistics* stats = nullptr;
  int index = 0;  // 1..30
};

// Field access for the exported functions: runs `f` on the entry under the
// table's lock; returns false when the handle is not in the table.
bool withEntryImpl(int32_t handle, void (*call)(ChannelEntry&, void*), void* context);

template <typename F>
bool withEntry(int32_t handle, F&& f) {
  return withEntryImpl(
      handle, [](ChannelEntry& e, void* ctx) { (*static_cast<std::remove_reference_t<F>*>(ctx))(e); }, &f);
}

}  // namespace io4710
