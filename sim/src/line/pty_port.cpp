/*
 * Opens a nonblocking pseudo-terminal master and resolves the slave path from it. It then opens a
 * slave of its own, sets it raw at the starting rate through termios2, and watches the slave path
 * with inotify for closes. The read and write helpers retry on EINTR and never block for long.
 */
#include "line/pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "line/line_speed.h"

namespace morvell::sim {
namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

bool makeRaw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  // Forces one stop bit, no parity, no hardware flow control and 8-bit characters. It also ignores
  // modem control lines and enables the receiver.
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD | CS8;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With VMIN and VTIME both 0, a read returns at once with whatever is there.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

PtyPort::PtyPort(uint32_t initialSpeed) {
  master_.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!master_) fail("posix_openpt");
  if (::grantpt(master_.get()) != 0) fail("grantpt");
  if (::unlockpt(master_.get()) != 0) fail("unlockpt");
  char name[128];
  if (::ptsname_r(master_.get(), name, sizeof name) != 0) fail("ptsname_r");
  path_ = name;
  slave_.reset(::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!slave_) fail("open pty slave");
  if (!makeRaw(slave_.get())) fail("tcsetattr");
  setTerminalSpeed(slave_.get(), initialSpeed);
  closeWatch_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  // When the watch cannot be added, the port is left with no close watch.
  if (closeWatch_ && ::inotify_add_watch(closeWatch_.get(), name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
    closeWatch_.reset();
}

void PtyPort::releaseExclusive() {
  if (closeWatch_) {
    alignas(inotify_event) char events[1024];
    // Reads events until none are left; the descriptor is nonblocking, so this stops as soon as
    // the queue is empty.
    while (::read(closeWatch_.get(), events, sizeof events) > 0) {
    }
  }
  int exclusive = 0;
  if (::ioctl(slave_.get(), TIOCGEXCL, &exclusive) == 0 && exclusive) ::ioctl(slave_.get(), TIOCNXCL);
}

uint32_t PtyPort::clientSpeed() const { return terminalSpeed(master_.get()); }

ssize_t PtyPort::readSome(uint8_t* buffer, size_t size) {
  while (true) {
    const ssize_t n = ::read(master_.get(), buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

size_t PtyPort::writeAll(const uint8_t* data, size_t size) {
  size_t done = 0;
  int stuck = 0;
  while (done < size) {
    const ssize_t n = ::write(master_.get(), data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      stuck = 0;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // On EAGAIN it waits up to 5 ms for room, at most ten times in a row. The count resets after
    // any progress, so a port that stays full stalls roughly 50 ms before the rest is dropped.
    if (n < 0 && errno == EAGAIN && ++stuck < 10) {
      pollfd p{master_.get(), POLLOUT, 0};
      ::poll(&p, 1, 5);
      continue;
    }
    // Any other error, or a write of zero bytes, ends the loop and returns the count written so
    // far.
    break;
  }
  return done;
}

}  // namespace morvell::sim
