/*
 * Runs non-blocking reads and writes against one deadline fixed at the start. Each call loops,
 * taking what the descriptor gives and, on EAGAIN, polling for readiness with the time that is
 * left. Both calls report the bytes moved and whether the descriptor failed or the peer hung up,
 * so callers can tell a short count from a lost connection.
 */
#include "platform/fd_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"

namespace io4710::platform {
namespace {

// Waits for `events` on fd until the deadline; false on timeout or hang-up.
bool waitFor(int fd, short events, int64_t deadline, bool& hangup) {
  for (;;) {
    // The time left is recomputed on every pass, so an EINTR or a wakeup without data never
    // extends the total wait.
    const int64_t left = deadline - monotonicMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0) {
      if (errno == EINTR) continue;
      hangup = true;
      return false;
    }
    if (r == 0) return false;
    if (p.revents & events) return true;
    // No requested event but a hang-up or error flag: the descriptor is reported as gone so the
    // caller stops.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      hangup = true;
      return false;
    }
  }
}

}  // namespace

FdResult readFor(int fd, uint8_t* buffer, size_t length, int32_t timeoutMs, bool stream) {
  FdResult result;
  // A timeout of 0 or less puts the deadline at now: one pass takes what is ready, then the first
  // EAGAIN ends the call.
  const int64_t deadline = monotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  while (result.count < length) {
    const ssize_t n = ::read(fd, buffer + result.count, length - result.count);
    if (n > 0) {
      result.count += static_cast<size_t>(n);
      continue;
    }
    // On a terminal a read of 0 falls through to waiting, like EAGAIN.
    if (n == 0 && stream) {  // the peer closed
      result.hangup = true;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result.hangup = true;
      break;
    }
    if (!waitFor(fd, POLLIN, deadline, result.hangup)) break;
  }
  return result;
}

FdResult writeFor(int fd, const uint8_t* data, size_t length, int32_t timeoutMs, bool socket) {
  FdResult result;
  const int64_t deadline = monotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  while (result.count < length) {
    const ssize_t n = socket ? ::send(fd, data + result.count, length - result.count, MSG_NOSIGNAL)
                             : ::write(fd, data + result.count, length - result.count);
    if (n > 0) {
      result.count += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result.hangup = true;
      break;
    }
    if (!waitFor(fd, POLLOUT, deadline, result.hangup)) break;
  }
  return result;
}

// Missing devices or paths give 2; anything else, such as EACCES or EBUSY, gives 5.
int32_t openErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return 2;
    default:
      return 5;
  }
}

}  // namespace io4710::platform
