// The raw serial port: the library's port layer without frames or channels.
#include <memory>

#include "channel_table.h"
#include "errors.h"
#include "io4710/raw_port.h"
#include "platform/serial_port.h"
#include "settings.h"

using namespace io4710;

namespace {

// The modes handed to setRtsMode for RTS on and off.
constexpr int32_t kRtsOn = 2, kRtsOff = 3;

// The port of a raw handle; null for a listed channel or an unknown handle.
std::shared_ptr<platform::SerialPort> rawPort(io_handle_t h) {
  // A listed channel is refused even when its transport is a serial port.
  if (findChannel(h)) return nullptr;  // a channel's port belongs to its exchanges
  // A transport that is not a SerialPort casts to null and is refused too.
  return std::dynamic_pointer_cast<platform::SerialPort>(findAnyTransport(h));
}

}  // namespace

IO4710_API io_handle_t rawPortOpen(int32_t port, uint32_t speed) {
  if (port < 1 || port > kPortCount || !portEnabled(port) || speed == 0) {
    setLastError(ErrBadParameter);
    return IO4710_NO_CHANNEL;
  }
  int32_t osError = 0;
  std::shared_ptr<platform::SerialPort> serial = platform::SerialPort::open(comPortPath(port), osError);
  // The OS error of the open is recorded whether or not it succeeded.
  setLastOpenError(osError);
  if (!serial) return IO4710_NO_CHANNEL;
  // On a configure or RTS failure the port goes out of scope unregistered, with no handle
  // returned.
  if (!serial->configure(speed) || !serial->setRtsMode(kRtsOn)) return IO4710_NO_CHANNEL;
  // The port is registered as unlisted, so findAnyTransport finds it but findChannel does not, and
  // rawPort accepts it.
  return addUnlisted(std::move(serial));
}

// A channel handle or an unknown one gives 0 and is left open.
IO4710_API int32_t rawPortClose(io_handle_t h) { return rawPort(h) ? closeChannel(h) : 0; }

IO4710_API int32_t rawPortSetSpeed(io_handle_t h, uint32_t speed) {
  const auto p = rawPort(h);
  // A speed of 0 is refused without touching the port.
  return p && speed > 0 && p->setSpeed(speed) ? 1 : 0;
}

IO4710_API int32_t rawPortSetRts(io_handle_t h, int32_t on) {
  const auto p = rawPort(h);
  return p && p->setRtsMode(on ? kRtsOn : kRtsOff) ? 1 : 0;
}

IO4710_API int32_t rawPortSetHandshake(io_handle_t h, int32_t on) {
  const auto p = rawPort(h);
  return p && p->setHardwareFlow(on != 0) ? 1 : 0;
}

IO4710_API int32_t rawPortPurge(io_handle_t h) {
  const auto p = rawPort(h);
  if (!p) return 0;
  p->purgeBoth();
  return 1;
}

IO4710_API int32_t rawPortClearErrors(io_handle_t h, uint32_t* errors) {
  const auto p = rawPort(h);
  if (!p) return 0;
  // Any line errors taken from the port come back as a mask, and a null errors pointer skips only
  // the copy.
  const uint32_t mask = p->takeLineErrors();
  if (errors) *errors = mask;
  return 1;
}

IO4710_API int32_t rawPortWrite(io_handle_t h, const uint8_t* data, int32_t length) {
  const auto p = rawPort(h);
  // -1 means an unusable handle, which keeps it apart from 0 for nothing written.
  if (!p) return -1;
  if (length <= 0 || !data) return 0;
  return static_cast<int32_t>(p->write(data, static_cast<size_t>(length)));
}

IO4710_API int32_t rawPortRead(io_handle_t h, uint8_t* buffer, int32_t length, int32_t timeoutMs) {
  const auto p = rawPort(h);
  if (!p) return -1;
  if (length <= 0 || !buffer) return 0;
  // Returns the number of bytes read within timeoutMs, which may be fewer than length.
  return static_cast<int32_t>(p->readWithin(buffer, static_cast<size_t>(length), timeoutMs));
}
