// The exported channel functions: opening, closing, line settings, the lock
// event, statistics.
#include <cstdio>

#include "channel_table.h"
#include "errors.h"
#include "io4710/channels.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "settings.h"

using namespace io4710;

namespace {

// Reads one field of a listed channel; `fallback` when not listed.
template <typename T, typename F>
T field(io_handle_t handle, T fallback, F&& get) {
  // The value stays `fallback` unless the handle is listed, because withEntry runs the getter only
  // for listed entries. Handles from __comOpenDevice are unlisted, so they always get the
  // fallback.
  T value = fallback;
  withEntry(handle, [&](ChannelEntry& e) { value = get(e); });
  return value;
}

// Stores into a listed channel; 1 when listed.
template <typename F>
int32_t store(io_handle_t handle, F&& set) {
  // Converts withEntry's bool into the 1/0 the exported setters return.
  return withEntry(handle, [&](ChannelEntry& e) { set(e); }) ? 1 : 0;
}

// Tries to open a serial port and closes it again at once.
bool portOpens(int32_t port) {
  // A port disabled in the settings is reported as not opening without being tried. The OS error
  // of the attempt is discarded.
  if (!portEnabled(port)) return false;
  int32_t osError = 0;
  return platform::SerialPort::open(comPortPath(port), osError) != nullptr;
}

}  // namespace

IO4710_API io_handle_t comOpenDevice(int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode,
                                     const char* path) {
  OpenRequest r;
  r.port = port;
  r.speed = speed;
  r.canalMode = canalMode;
  r.rtsMode = rtsMode;
  if (path) r.path = path;
  // A network channel keeps the caller's number, and an entry numbered 0 is a
  // free one: such a channel could never be found, used or closed again.
  if (canalMode == IO_CANAL_NETWORK && (r.path.empty() || port < 1)) return IO4710_NO_CHANNEL;
  // A serial channel's number must lie in 1..kPortCount. For example, port 0 returns
  // IO4710_NO_CHANNEL before any open is tried.
  if (canalMode != IO_CANAL_NETWORK && (port < 1 || port > kPortCount)) return IO4710_NO_CHANNEL;
  return openChannel(r);
}

// Opens a port by number without filling a table entry. The handle therefore works with
// findAnyTransport users such as comGetSpeed and comSetModeRTS's transport lookup, but every
// listed-field getter returns its fallback for it.
IO4710_API io_handle_t __comOpenDevice(int32_t port, int32_t canalMode) {
  if (canalMode == IO_CANAL_NETWORK) {
    setLastOpenError(2);  // "NET:n" names nothing here
    return IO4710_NO_CHANNEL;
  }
  if (!portEnabled(port)) return IO4710_NO_CHANNEL;
  int32_t osError = 0;
  std::shared_ptr<platform::Transport> serial = platform::SerialPort::open(comPortPath(port), osError);
  // The last open error is overwritten on every attempt that reaches the OS, successful or not. A
  // disabled port returns earlier and leaves the error unchanged.
  setLastOpenError(osError);
  if (!serial) return IO4710_NO_CHANNEL;
  return addUnlisted(std::move(serial));
}

IO4710_API int32_t comCloseDevice(io_handle_t handle) { return closeChannel(handle); }
IO4710_API int32_t portGetCount(void) { return filledCount(); }
IO4710_API int32_t comGetIndex(io_handle_t handle) { return field(handle, 0, [](ChannelEntry& e) { return e.index; }); }
IO4710_API int32_t comGetClientCount(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.clientCount; });
}
IO4710_API int32_t comGetLastOpenError(void) { return lastOpenError(); }

// Tries ports from 1 upward and returns the first that opens; 0 when none does. Each probe opens
// the port and releases it.
IO4710_API int32_t comFindPortFree(void) {
  for (int32_t port = 1; port <= kPortCount; ++port)
    if (portOpens(port)) return port;
  return 0;
}

IO4710_API int32_t comGetFirstFree(void) { return comFindPortFree(); }

// Only ports 1..min(count, kPortCount) are tried. Because `found` never exceeds `port`, at most
// `count` entries are written. For example, count 3 with ports 2 and 3 free gives ports[0]=2,
// ports[1]=3 and returns 2.
IO4710_API int32_t comGetFree(int32_t* ports, int32_t count) {
  if (!ports || count <= 0) return 0;
  int32_t found = 0;
  for (int32_t port = 1; port <= count && port <= kPortCount; ++port)
    if (portOpens(port)) ports[found++] = port;
  return found;
}

// Uses findAnyTransport, so unlisted handles report their speed too. 0 means no transport.
IO4710_API uint32_t comGetSpeed(io_handle_t handle) {
  const auto t = findAnyTransport(handle);
  return t ? t->speed() : 0;
}

namespace {

// Copies the transport and both time-out constants under the table's lock, then drives the
// transport outside it. The entry's speed is stored before the transport call, so it keeps the new
// value even when setSpeed fails. In the full form the timeouts are re-applied and there is a 50
// ms pause. Unlisted handles give 0.
int32_t setSpeed(io_handle_t handle, uint32_t speed, bool full) {
  std::shared_ptr<platform::Transport> t;
  int32_t readConstant = 0, writeConstant = 0;
  if (!withEntry(handle, [&](ChannelEntry& e) {
        t = e.transport;
        e.speed = speed;
        readConstant = e.readTimeoutConstant;
        writeConstant = e.writeTimeoutConstant;
      }))
    return 0;
  if (!t->setSpeed(speed)) return 0;
  if (full) {
    if (!t->applyTimeouts(readConstant, writeConstant)) return 0;
    platform::clock().sleepMs(50);
  }
  return 1;
}

}  // namespace

IO4710_API int32_t comSetSpeed(io_handle_t handle, uint32_t speed) { return setSpeed(handle, speed, true); }
IO4710_API int32_t comSetSpeed2(io_handle_t handle, uint32_t speed) { return setSpeed(handle, speed, false); }

IO4710_API int32_t comSetModeRTS(io_handle_t handle, int32_t mode) {
  std::shared_ptr<platform::Transport> t = findAnyTransport(handle);
  // The empty lambda only tests that the handle is listed: an unlisted transport gets 0 here,
  // before the mode is checked.
  if (!t || !withEntry(handle, [](ChannelEntry&) {})) return 0;
  if (mode < IO_RTS_TOGGLE || mode > IO_RTS_OFF) {
    setLastError(ErrBadParameter);
    return 0;
  }
  // The mode is stored in the entry before the line is touched, so a failed setRtsMode still
  // leaves the entry holding the new mode.
  store(handle, [&](ChannelEntry& e) { e.rtsMode = mode; });
  if (!t->isSerial()) return 1;  // a network channel has no RTS line
  return t->setRtsMode(mode) ? 1 : 0;
}

IO4710_API int32_t comGetModeRTS(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.rtsMode; });
}
IO4710_API int32_t comGetCanalMode(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.canalMode; });
}
IO4710_API int32_t comSetCanalMode(io_handle_t handle, int32_t mode) {
  // Only the five known channel modes are accepted. Any other mode returns 0 without setting a
  // last error.
  if (mode != IO_CANAL_DIRECT && mode != IO_CANAL_RADIO && mode != IO_CANAL_LEASED && mode != IO_CANAL_NETWORK &&
      mode != IO_CANAL_VIRTUAL)
    return 0;
  return store(handle, [&](ChannelEntry& e) { e.canalMode = mode; });
}
IO4710_API int32_t comGetRadioModem(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return static_cast<int32_t>(e.radioModem); });
}
IO4710_API int32_t comGetPortNumber(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.port; });
}
IO4710_API const char* comGetPortName(io_handle_t handle) {
  // Returns a pointer into the entry's own portName array, not a copy. It is nullptr for an
  // unlisted handle.
  return field<const char*>(handle, nullptr, [](ChannelEntry& e) { return e.portName; });
}

IO4710_API int32_t comSetTimeOutConstant(io_handle_t handle, int32_t ms) {
  // The time-out is bounded first, and that bounded value is both stored and applied.
  ms = boundedReadTimeout(ms);
  std::shared_ptr<platform::Transport> t;
  int32_t previous = 0, writeConstant = 0;
  if (!withEntry(handle, [&](ChannelEntry& e) {
        t = e.transport;
        previous = e.readTimeoutConstant;
        e.readTimeoutConstant = ms;
        writeConstant = e.writeTimeoutConstant;
      }))
    return 0;
  // On success it returns the previous read constant; on a failed apply it returns 0. The new
  // value has already been stored in the entry either way.
  return t->applyTimeouts(ms, writeConstant) ? previous : 0;
}

IO4710_API int32_t comSetStatLine(io_handle_t handle, int32_t address) {
  // Only the low 16 bits are kept; for example, 0x12345 is stored as 0x2345.
  return store(handle, [&](ChannelEntry& e) { e.statLineAddress = address & 0xFFFF; });
}
IO4710_API int32_t comSetMaskRTS(io_handle_t handle, int32_t mask) {
  // Only the low byte of the mask is kept.
  return store(handle, [&](ChannelEntry& e) { e.rtsMask = static_cast<uint8_t>(mask); });
}
IO4710_API int32_t comSetFuncDirectAccess(io_handle_t handle, void* function) {
  return store(handle, [&](ChannelEntry& e) { e.directAccess = function; });
}
IO4710_API int32_t comSetWaitDCD(io_handle_t handle, int32_t ms) {
  return store(handle, [&](ChannelEntry& e) { e.dcdWait = ms; });
}
IO4710_API int32_t comGetWaitDCD(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.dcdWait; });
}
IO4710_API int32_t comSetRetryRead(io_handle_t handle, int32_t count) {
  return store(handle, [&](ChannelEntry& e) { e.retryRead = count; });
}
IO4710_API int32_t comGetRetryRead(io_handle_t handle) {
  return field(handle, 0, [](ChannelEntry& e) { return e.retryRead; });
}

// Ignores both arguments and always returns 0.
IO4710_API int32_t portDirectWrite(int32_t, int32_t) { return 0; }

// `out` must hold two bytes. The addresses are copied under the table's lock, and the port reads
// happen outside it. Byte 0 comes from the modem-status address, byte 1 from the address just
// below the status line.
IO4710_API int32_t comGetModemStatus(io_handle_t handle, uint8_t* out) {
  int32_t modem = 0, line = 0;
  if (!out || !withEntry(handle, [&](ChannelEntry& e) {
        modem = e.modemStatusAddress;
        line = e.statLineAddress;
      }))
    return 0;
  out[0] = static_cast<uint8_t>(portDirectRead(modem));
  out[1] = static_cast<uint8_t>(portDirectRead(line - 1));
  return 1;
}

// This waits on the same event that cmdRun's lock hold waits on and sets again. So a successful
// wait here takes the channel away from cmdRun until comSetEvent is called. It returns the wait's
// own result code, or 0 for an unknown handle.
IO4710_API int32_t comWaitEvent(io_handle_t handle, int32_t ms) {
  const ChannelRef c = findChannel(handle);
  return c ? c.lock->wait(ms) : 0;
}
IO4710_API int32_t comSetEvent(io_handle_t handle) {
  const ChannelRef c = findChannel(handle);
  if (!c) return 0;
  c.lock->set();
  return 1;
}
IO4710_API int32_t comResetEvent(io_handle_t handle) {
  const ChannelRef c = findChannel(handle);
  if (!c) return 0;
  c.lock->reset();
  return 1;
}
IO4710_API const char* comGetNameEvent(io_handle_t handle) {
  return field<const char*>(handle, nullptr, [](ChannelEntry& e) { return e.eventName; });
}

IO4710_API const uint32_t* comGetStatIO(io_handle_t handle) {
  const ChannelRef c = findChannel(handle);
  // Points straight at the slot's counters, which outlive a close of the channel.
  return c ? reinterpret_cast<const uint32_t*>(c.stats->v) : nullptr;
}
IO4710_API int32_t comSetZeroStatIO(io_handle_t handle) {
  const ChannelRef c = findChannel(handle);
  if (!c) return 0;
  c.stats->clear();
  return 1;
}
