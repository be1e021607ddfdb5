/*
 * Opens TCP connections for network channels. Hosts are checked, resolved with getaddrinfo and
 * tried address by address, each with a non-blocking connect bounded to five seconds; the first
 * that connects is kept with Nagle off. TcpChannel guards its descriptor with a mutex so
 * dropConnection can close it while other calls fetch it. A write that finds no descriptor
 * reconnects to the stored host and port; reads never reconnect. Hang-ups reported by fd_io set
 * gone_ for peerGone.
 */
#include "platform/tcp_channel.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fcntl.h>

#include "platform/clock.h"
#include "platform/fd_io.h"

namespace io4710::platform {
namespace {

constexpr int32_t kConnectTimeoutMs = 5000;

bool validHost(const std::string& host) {
  // Accepts a name of 1 to 253 characters drawn from letters, digits, '-', '_' and '.'; "-x" is
  // refused for its leading dash.
  if (host.empty() || host.size() > 253) return false;
  for (const char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return host.front() != '-';
}

int connectWithTimeout(const addrinfo* ai) {
  const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) return -1;
  // connect either succeeds at once or reports EINPROGRESS. The pending case waits for
  // writability, and SO_ERROR then holds the connect's outcome.
  if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, kConnectTimeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err) {
      ::close(fd);
      return -1;
    }
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

bool parsePipePath(const std::string& path, std::string& host, std::string& pipe) {
  size_t i = 0;
  while (i < path.size() && path[i] == '\\') ++i;
  // Exactly two leading backslashes: `\\srv\pipe\Morvell` gives host "srv" and pipe "Morvell",
  // while three backslashes are refused.
  if (i != 2) return false;
  const size_t hostEnd = path.find('\\', i);
  if (hostEnd == std::string::npos) return false;
  host = path.substr(i, hostEnd - i);
  const std::string rest = path.substr(hostEnd + 1);
  static const std::string kPipe = "pipe\\";
  // "pipe\" is matched without regard to case, and a size not above its length means an empty pipe
  // name, which is refused.
  if (rest.size() <= kPipe.size()) return false;
  for (size_t k = 0; k < kPipe.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(rest[k])) != kPipe[k]) return false;
  pipe = rest.substr(kPipe.size());
  if (pipe.find('\\') != std::string::npos) return false;
  if (host == ".") host = "localhost";
  return validHost(host);
}

namespace {

int connectTo(const std::string& host, uint16_t port, int32_t& osError) {
  osError = 0;
  if (!validHost(host)) {
    // 53 for a refused or unresolvable host, 2 when no resolved address accepted the connection.
    osError = 53;
    return -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || !list) {
    osError = 53;
    return -1;
  }
  int fd = -1;
  for (const addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) fd = connectWithTimeout(ai);
  ::freeaddrinfo(list);
  if (fd < 0) osError = 2;
  return fd;
}

}  // namespace

std::unique_ptr<TcpChannel> TcpChannel::connect(const std::string& host, uint16_t port, int32_t& osError) {
  const int fd = connectTo(host, port, osError);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TcpChannel>(new TcpChannel(fd, host, port));
}

TcpChannel::~TcpChannel() {
  if (fd_ >= 0) ::close(fd_);
}

int TcpChannel::descriptor() {
  std::lock_guard lock(mutex_);
  return fd_;
}

void TcpChannel::dropConnection() {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

size_t TcpChannel::write(const uint8_t* data, size_t length) {
  // Reconnects outside the lock and takes it only to install the new descriptor. A descriptor
  // another thread installed meanwhile is closed and replaced.
  int fd = descriptor();
  if (fd < 0) {
    int32_t osError = 0;
    const int fresh = connectTo(host_, port_, osError);
    if (fresh < 0) {
      gone_ = true;
      return 0;
    }
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd = fd_ = fresh;
  }
  const FdResult r = writeFor(fd, data, length, writeTimeoutMs(), true);
  // gone_ follows this write alone: a complete write clears an earlier hang-up.
  gone_ = r.hangup;
  return r.count;
}

size_t TcpChannel::read(uint8_t* buffer, size_t length) { return readWithin(buffer, length, readTimeoutMs(length)); }

size_t TcpChannel::readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) {
  const int fd = descriptor();
  // With no connection a read returns 0 at once, so the exchange fails instead of reconnecting
  // mid-reply.
  if (fd < 0) return 0;
  const FdResult r = readFor(fd, buffer, length, timeoutMs, true);
  // Reads only set gone_ and never clear it.
  if (r.hangup) gone_ = true;
  return r.count;
}

}  // namespace io4710::platform
