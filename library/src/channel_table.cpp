/*
 * Keeps one process-wide table of kChannelCount channel slots, guarded by a mutex, plus a map of
 * unlisted transports. Integer handles are handed out from 0x100 upward, and openers of the same
 * serial port or network path share one entry. openChannel checks the table under the lock, opens
 * the transport without holding it, then addChannel rechecks and fills a free slot. closeChannel
 * empties a slot but keeps its index and statistics pointer. Callers reach an entry through the
 * references findChannel copies out, or through withEntryImpl, which runs a function under the
 * lock.
 */
#include "channel_table.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "io4710/channels.h"
#include "platform/serial_port.h"
#include "platform/tcp_channel.h"
#include "errors.h"
#include "pipe_names.h"
#include "settings.h"

namespace io4710 {
namespace {

// A slot is free when its port is 0; find, findShared and freeEntry all test that.
struct Table {
  std::mutex mutex;
  std::array<ChannelEntry, kChannelCount> entries;
  std::array<Statistics, kChannelCount> stats{};  // never freed: comGetStatIO pointers stay valid
  std::map<int32_t, std::shared_ptr<platform::Transport>> unlisted;
  // Handles are never reused. Once nextHandle reaches INT32_MAX, issueHandle returns
  // IO4710_NO_CHANNEL.
  int32_t nextHandle = 0x100;
  int32_t filled = 0;
  std::atomic<int32_t> lastOpenError{0};

  Table() {
    for (int i = 0; i < kChannelCount; ++i) {
      // Slot indexes are 1-based and fixed for the life of the table.
      entries[i].index = i + 1;
      entries[i].stats = &stats[i];
    }
  }

  ChannelEntry* find(int32_t handle) {
    if (handle == IO4710_NO_CHANNEL) return nullptr;
    for (auto& e : entries)
      if (e.port != 0 && e.handle == handle) return &e;
    return nullptr;
  }

  ChannelEntry* findShared(const OpenRequest& r) {
    for (auto& e : entries) {
      if (e.port == 0) continue;
      // Network entries match by path and the others by port number, so a network request never
      // shares a serial entry, and the reverse.
      if (r.canalMode == IO_CANAL_NETWORK ? (e.canalMode == IO_CANAL_NETWORK && e.path == r.path)
                                          : (e.canalMode != IO_CANAL_NETWORK && e.port == r.port))
        return &e;
    }
    return nullptr;
  }

  ChannelEntry* freeEntry() {
    for (auto& e : entries)
      if (e.port == 0) return &e;
    return nullptr;
  }

  int32_t issueHandle() { return nextHandle < INT32_MAX ? nextHandle++ : IO4710_NO_CHANNEL; }
};

Table& table() {
  static Table t;
  return t;
}

// Picks the status line address for each port; the modem status address is one above it. For
// example, port 2 gives 0x2FD and 0x2FE, and any other port falls back to 0x3FD.
int32_t statusLineAddress(int32_t port) {
  switch (port) {
    case 2: return 0x2FD;
    case 3: return 0x3ED;
    case 4: return 0x2ED;
    default: return 0x3FD;
  }
}

void fillEntry(ChannelEntry& e, const OpenRequest& r, int32_t handle, std::shared_ptr<platform::Transport> t) {
  Statistics* stats = e.stats;
  const int index = e.index;
  // The slot is reset, but its index and stats pointer are kept so that statistics pointers
  // already handed out stay valid.
  e = ChannelEntry{};
  e.index = index;
  e.stats = stats;
  e.stats->clear();
  e.handle = handle;
  e.speed = r.speed;
  e.port = r.port;
  e.directAccess = nullptr;
  // Network channels always get RTS off, whatever was requested.
  e.rtsMode = r.canalMode == IO_CANAL_NETWORK ? IO_RTS_OFF : r.rtsMode;
  e.rtsMask = 0x40;
  e.statLineAddress = statusLineAddress(r.port);
  e.modemStatusAddress = statusLineAddress(r.port) + 1;
  e.canalMode = r.canalMode;
  e.retryRead = 0;
  e.dcdWait = 1500;
  e.clientCount = 1;
  e.radioModem = r.canalMode == IO_CANAL_RADIO ? 1 : 0;
  e.writeTimeoutConstant = r.canalMode == IO_CANAL_RADIO ? 5000 : 200;
  e.readTimeoutConstant = readTimeoutConstant();
  if (r.canalMode == IO_CANAL_NETWORK) {
    size_t i = 0;
    while (i < r.path.size() && r.path[i] == '\\') ++i;
    const size_t end = r.path.find('\\', i);
    const std::string server = r.path.substr(i, std::min<size_t>(end == std::string::npos ? r.path.size() - i : end - i, 11));
    std::snprintf(e.portName, sizeof e.portName, "\\\\%s", server.c_str());
    e.path = r.path;
  } else {
    std::snprintf(e.portName, sizeof e.portName, "\\\\.\\COM%d", r.port);
  }
  e.lock = std::make_shared<platform::AutoResetEvent>(true);
  e.transport = std::move(t);
}

// Opens the transport of a new channel and sets up its line.
std::shared_ptr<platform::Transport> openTransport(const OpenRequest& r, int32_t& osError) {
  // An unparseable path reports 53 and an unknown pipe name reports 2; openChannel stores these as
  // the last open error.
  if (r.canalMode == IO_CANAL_NETWORK) {
    std::string host, pipe;
    if (!platform::parsePipePath(r.path, host, pipe)) {
      osError = 53;
      return nullptr;
    }
    uint16_t port;
    if (pipe == "NETCLIENT") {
      port = netClientPort();
    } else if (const auto line = linePort(pipe, netPort())) {
      port = *line;  // "Morvell", or another line of a server with several
    } else {
      osError = 2;
      return nullptr;
    }
    return platform::TcpChannel::connect(host, port, osError);
  }
  // If configuring, timeouts or RTS fail after the port opened, osError may still be 0, and
  // openChannel then records 5.
  auto serial = platform::SerialPort::open(comPortPath(r.port), osError);
  if (!serial) return nullptr;
  if (!serial->configure(r.speed)) return nullptr;
  const int32_t writeConstant = r.canalMode == IO_CANAL_RADIO ? 5000 : 200;
  if (!serial->applyTimeouts(readTimeoutConstant(), writeConstant)) return nullptr;
  if (!serial->setRtsMode(r.rtsMode)) return nullptr;
  // Leased lines additionally raise DTR and then RTS.
  if (r.canalMode == IO_CANAL_LEASED) serial->raiseDtrThenRts();
  return serial;
}

bool validCanalMode(int32_t mode) {
  return mode == IO_CANAL_DIRECT || mode == IO_CANAL_RADIO || mode == IO_CANAL_LEASED || mode == IO_CANAL_NETWORK ||
         mode == IO_CANAL_VIRTUAL;
}

}  // namespace

ChannelRef findChannel(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  ChannelEntry* e = t.find(handle);
  if (!e) return {};
  return ChannelRef{e->transport, e->lock, e->stats, e->canalMode, e->handle};
}

// The lock is released before the transport opens, so a slow open does not block the table. The
// free-slot test here is only a first check, and addChannel repeats it.
int32_t openChannel(const OpenRequest& r) {
  Table& t = table();
  {
    std::lock_guard lock(t.mutex);
    if (ChannelEntry* shared = t.findShared(r)) {
      ++shared->clientCount;
      return shared->handle;
    }
    if (!t.freeEntry()) return IO4710_NO_CHANNEL;
  }
  if (!validCanalMode(r.canalMode)) return IO4710_NO_CHANNEL;
  if (r.canalMode != IO_CANAL_NETWORK) {
    if (!portEnabled(r.port)) {
      // A disabled port goes into the last open error, while a bad RTS mode goes through
      // setLastError instead.
      t.lastOpenError = 5;
      return IO4710_NO_CHANNEL;
    }
    if (r.rtsMode < IO_RTS_TOGGLE || r.rtsMode > IO_RTS_OFF) {
      setLastError(6);
      return IO4710_NO_CHANNEL;
    }
  }
  int32_t osError = 0;
  std::shared_ptr<platform::Transport> transport = openTransport(r, osError);
  // A failure with no OS code is recorded as 5, and a success resets the last open error to 0.
  t.lastOpenError = transport ? 0 : (osError ? osError : 5);
  if (!transport) return IO4710_NO_CHANNEL;
  return addChannel(r, std::move(transport));
}

int32_t addChannel(const OpenRequest& r, std::shared_ptr<platform::Transport> transport) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // When this happens, the transport just opened is released as this function returns.
  if (ChannelEntry* shared = t.findShared(r)) {  // another thread opened it meanwhile
    ++shared->clientCount;
    return shared->handle;
  }
  ChannelEntry* e = t.freeEntry();
  // The handle is issued only once a free slot exists.
  const int32_t handle = e ? t.issueHandle() : IO4710_NO_CHANNEL;
  if (handle == IO4710_NO_CHANNEL) return IO4710_NO_CHANNEL;
  fillEntry(*e, r, handle, std::move(transport));
  ++t.filled;
  return handle;
}

int32_t closeChannel(int32_t handle) {
  Table& t = table();
  std::shared_ptr<platform::Transport> closing;  // released after the table's lock
  std::shared_ptr<platform::AutoResetEvent> event;
  {
    std::lock_guard lock(t.mutex);
    if (ChannelEntry* e = t.find(handle)) {
      closing = std::move(e->transport);
      event = std::move(e->lock);
      e->stats->clear();
      Statistics* stats = e->stats;
      const int index = e->index;
      *e = ChannelEntry{};
      e->stats = stats;
      e->index = index;
      --t.filled;
    } else if (auto it = t.unlisted.find(handle); it != t.unlisted.end()) {
      closing = std::move(it->second);
      t.unlisted.erase(it);
    } else {
      return 0;
    }
  }
  // The event is closed after the lock is released, as the transport is.
  if (event) event->close();  // a waiter wakes and fails
  return 1;
}

// Unlisted transports draw handles from the same counter but take no slot, so find never sees
// them; findAnyTransport and closeChannel look in both places.
int32_t addUnlisted(std::shared_ptr<platform::Transport> transport) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const int32_t handle = t.issueHandle();
  if (handle != IO4710_NO_CHANNEL) t.unlisted.emplace(handle, std::move(transport));
  return handle;
}

std::shared_ptr<platform::Transport> findAnyTransport(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (ChannelEntry* e = t.find(handle)) return e->transport;
  const auto it = t.unlisted.find(handle);
  return it == t.unlisted.end() ? nullptr : it->second;
}

// call runs while the table mutex is held, so it must not call anything here that locks the mutex
// again, because std::mutex is not recursive.
bool withEntryImpl(int32_t handle, void (*call)(ChannelEntry&, void*), void* context) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  ChannelEntry* e = t.find(handle);
  if (!e) return false;
  call(*e, context);
  return true;
}

int32_t filledCount() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.filled;
}

// lastOpenError is atomic, so it is read and written without the table lock.
void setLastOpenError(int32_t code) { table().lastOpenError = code; }
int32_t lastOpenError() { return table().lastOpenError; }

}  // namespace io4710
