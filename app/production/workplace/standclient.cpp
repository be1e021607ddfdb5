/*
 * Connects to a stand server over an abstract-namespace Unix stream socket and trades fixed-size
 * requests for echoes of them. Connect retries until its deadline or a stop, and keeps the socket
 * only when the peer runs as this user. Exchange packs the request, sends it whole, reads a full
 * answer in 100 ms poll slices and compares it with what was sent. Each Exchange records its
 * request in last_, which Release resends with the stop flag set before closing.
 */
#include "standclient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace morvell {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSliceMs = 100;  // a stop takes effect within this

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Negative remainders clamp to 0, which every caller treats as the deadline having passed.
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

TStandClient::~TStandClient() { Release(); }

bool TStandClient::ValidName(const std::string& name) {
  // The 100-character cap keeps the leading zero byte plus the name inside sun_path.
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
  return true;
}

bool TStandClient::Connect(const std::string& name, int waitMs) {
  Close();
  if (!ValidName(name)) return false;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // sun_path[0] stays zero from the a{} initialisation, which selects the abstract namespace; no
  // terminating NUL is written.
  std::memcpy(a.sun_path + 1, name.data(), name.size());  // abstract: a leading zero byte
  // The length covers exactly the zero byte and the name, because an abstract name is all bytes up
  // to this length; for example "st" gives offsetof(sun_path) + 3.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  while (!Stopped()) {
    // A fresh socket is made for each try, since the one whose connect failed is closed below.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), length) == 0) {
      // Only a server of this user drives the stand.
      ucred peer{};
      socklen_t size = sizeof peer;
      // A server run by another user fails at once and is not retried.
      if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid()) {
        fd_ = fd;
        // Reset so that a Release right after connecting sends the default request with the stop
        // flag.
        last_ = TStandRequest{};
        return true;
      }
      ::close(fd);
      return false;
    }
    ::close(fd);
    const int left = MsLeft(deadline);
    if (left == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(left < kSliceMs ? left : kSliceMs));
  }
  return false;
}

bool TStandClient::Exchange(const TStandRequest& request, int timeoutMs) {
  if (fd_ < 0) return false;
  last_ = request;
  const TStandBytes out = PackStandRequest(request);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t sent = 0;
  while (sent < out.size()) {
    const ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  TStandBytes in{};
  size_t have = 0;
  while (have < in.size()) {
    // A stop ends the wait only when this request does not itself carry the stop flag, so Release
    // can still switch the stand off after a stop.
    if (Stopped() && request.stop == 0) return false;
    const int left = MsLeft(deadline);
    if (left == 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, left < kSliceMs ? left : kSliceMs);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    const ssize_t n = ::recv(fd_, in.data() + have, in.size() - have, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    have += static_cast<size_t>(n);
  }
  return IsValidStandEcho(out, in);
}

void TStandClient::Release() {
  if (fd_ < 0) return;
  TStandRequest stop = last_;
  stop.stop = 1;
  Exchange(stop, 1000);
  Close();
}

void TStandClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace morvell
