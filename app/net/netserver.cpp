/*
 * Runs the network service on plain sockets. A listener thread accepts connections, checks each
 * peer against the allow-list and the client cap, and gives every accepted client its own worker
 * thread running ServeConnection. Workers mark their Client done, and the listener joins and
 * closes those on its next accept. stop() wakes the listener through a pipe, while the destructor
 * sets closing_ so workers answer only what was already queued. clients_ is guarded by
 * clientsMutex_, and the policy by policyMutex_.
 */
#include "netserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "connection.h"

namespace morvell::net {
namespace {

constexpr int kSliceMs = 250;  // how often a waiting thread looks at the stop flag

// Reads exactly `n` bytes; false when the peer went away, sent nothing for
// `idleMs` (0: no limit) or we are closing. Closing, what the peer had
// already sent is still read (`left` counts it down: -1 until the close is
// seen), so requests received before the stop are answered, and nothing sent
// after it.
bool readExact(int fd, uint8_t* p, size_t n, const std::atomic<bool>& closing, int64_t idleMs, int64_t& left) {
  auto lastByte = std::chrono::steady_clock::now();
  while (n > 0) {
    pollfd pfd{fd, POLLIN, 0};
    const int r = ::poll(&pfd, 1, kSliceMs);
    // This is checked after every poll slice, so a stop is noticed within 250 ms even on a silent
    // connection.
    if (closing) {
      if (left < 0) {
        int queued = 0;
        // The count of queued bytes is taken once, when the close is first seen, and from then on
        // reads only count it down.
        left = ::ioctl(fd, FIONREAD, &queued) == 0 ? queued : 0;
      }
      // For example, with 45 bytes queued, a 36-byte block and its 9 parameters are read and left
      // reaches 0. The next block read then fails, ending the connection.
      if (left < static_cast<int64_t>(n)) return false;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) {
      // Only poll reporting data resets lastByte, so with idleMs 400 a silent peer fails on the
      // second 250 ms slice.
      if (idleMs > 0 && std::chrono::steady_clock::now() - lastByte >= std::chrono::milliseconds(idleMs))
        return false;
      continue;
    }
    lastByte = std::chrono::steady_clock::now();
    const ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) return false;
    if (left >= 0) left -= got;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

std::string peerText(const sockaddr_storage& peer) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (peer.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
  else if (peer.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
  return text;
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE. The 10-second
    // send limit set at accept makes a stuck send fail here too.
    const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    p += sent;
    n -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

// peers_ is built from config_, which is already initialized because it is declared first; the
// moved-from parameter is not read.
NetServer::NetServer(ServerConfig config, RunRequest run)
    : config_(std::move(config)), run_(std::move(run)), peers_(config_.allowedPeers) {}

NetServer::~NetServer() {
  stop();
  // This is set before the shutdowns, so a worker's readExact that wakes from them already drains
  // only the queued bytes.
  closing_ = true;
  std::lock_guard lock(clientsMutex_);
  // Only the reading side: a request being run still sends its answer.
  for (Client& c : clients_) ::shutdown(c.fd, SHUT_RD);
  for (Client& c : clients_)
    if (c.thread.joinable()) c.thread.join();
  for (Client& c : clients_) ::close(c.fd);
  clients_.clear();
}

bool NetServer::start(std::string* error) {
  if (running_) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return false;
  };
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICHOST means no name lookup, so a host name such as localhost fails here.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(config_.port);
  if (::getaddrinfo(config_.bindAddress.c_str(), service.c_str(), &hints, &list) != 0 || !list)
    return fail("bad bind address " + config_.bindAddress);
  listener_ = ::socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC, list->ai_protocol);
  const int one = 1;
  if (listener_ >= 0) ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool bound = listener_ >= 0 && ::bind(listener_, list->ai_addr, list->ai_addrlen) == 0 &&
                     ::listen(listener_, 16) == 0;
  ::freeaddrinfo(list);
  if (!bound) return fail(std::strerror(errno));
  sockaddr_storage local{};
  socklen_t len = sizeof local;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &len);
  port_ = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(local).sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  running_ = true;
  listenerThread_ = std::thread([this] { listen(); });
  return true;
}

void NetServer::stop() {
  if (!running_) return;
  running_ = false;
  const char byte = 1;
  (void)!::write(wake_[1], &byte, 1);
  if (listenerThread_.joinable()) listenerThread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  listener_ = wake_[0] = wake_[1] = -1;
}

void NetServer::setPolicy(const std::string& allowedPeers, int maxClients, int64_t idleTimeoutMs) {
  PeerFilter peers(allowedPeers);
  {
    std::lock_guard lock(policyMutex_);
    config_.allowedPeers = allowedPeers;
    config_.maxClients = maxClients;
    config_.idleTimeoutMs = idleTimeoutMs;
    peers_ = peers;
  }
  std::lock_guard lock(clientsMutex_);
  for (Client& c : clients_)
    if (!c.done && !peers.allows(c.peer)) ::shutdown(c.fd, SHUT_RD);
}

void NetServer::reapFinished() {
  std::lock_guard lock(clientsMutex_);
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (it->done) {
      it->thread.join();
      ::close(it->fd);
      it = clients_.erase(it);
    } else {
      ++it;
    }
  }
}

void NetServer::listen() {
  while (running_) {
    pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
    if (p[1].revents) break;
    if (!(p[0].revents & POLLIN)) continue;
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0) continue;
    reapFinished();
    bool allowed, full;
    {
      std::lock_guard lock(policyMutex_);
      allowed = peers_.allows(peer);
      // With maxClients 2 and two clients served, active_ is 2 and a third connection is refused.
      // A peer off the list is reported as refused by peer even when the service is also full.
      full = active_ >= config_.maxClients;
    }
    if (!allowed || full) {
      ::close(fd);
      if (config_.observer) config_.observer(allowed ? PeerEvent::RefusedFull : PeerEvent::RefusedPeer, peerText(peer));
      continue;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A peer that stops taking its answers cannot hold a worker (and the
    // service's stop) for ever.
    const timeval sendLimit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    if (config_.observer) config_.observer(PeerEvent::Connected, peerText(peer));
    std::lock_guard lock(clientsMutex_);
    // std::list keeps c's address fixed while other clients are added or erased, so the worker may
    // hold a reference to it. The thread is stored while clientsMutex_ is held, so reapFinished
    // cannot see it unset.
    Client& c = clients_.emplace_back();
    c.fd = fd;
    c.peer = peer;
    ++active_;
    c.thread = std::thread([this, &c] {
      serve(c);
      c.done = true;
    });
  }
}

void NetServer::serve(Client& client) {
  const int fd = client.fd;
  int64_t idleMs;
  {
    std::lock_guard lock(policyMutex_);
    // The time-out is read once per connection, so a new time-out from setPolicy reaches only
    // later connections.
    idleMs = config_.idleTimeoutMs;
  }
  int64_t left = -1;
  ServeConnection([&](uint8_t* p, size_t n) { return readExact(fd, p, n, closing_, idleMs, left); },
                  [fd](const uint8_t* p, size_t n) { return writeAll(fd, p, n); }, run_, config_.maxDataBytes);
  // The slot is free before the peer sees the close, so it can connect again at once.
  --active_;
  if (config_.observer) config_.observer(PeerEvent::Closed, peerText(client.peer));
  ::shutdown(fd, SHUT_RDWR);
}

}  // namespace morvell::net
