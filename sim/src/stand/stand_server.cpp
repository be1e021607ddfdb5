/*
 * Serves the stand's current source over an abstract Unix stream socket, on a background thread
 * that the constructor starts once the socket and a wake pipe are open. run waits on the listener
 * and the pipe, accepts one client at a time, checks that the peer has the simulator's uid, and
 * hands the client to serveClient. serveClient gathers fixed-size requests, counts them, records
 * the stop flag, applies them to the Stand through setAll, and echoes them back unless a set fault
 * withholds or alters the answer. The destructor writes one byte to the pipe, which ends both poll
 * loops, then joins the thread.
 */
#include "stand/stand_server.h"

#include "line/bytes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <system_error>

namespace morvell::sim {
namespace {

// Reads errno, so it has to be called straight after the failing call, before anything can
// overwrite errno.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Builds the 64-bit pattern from the highest byte down, so the byte at `at` ends up lowest
// (little-endian), then reinterprets the bits through memcpy; callers keep at + 8 within the 66
// bytes.
double loadDouble(const StandRequest& r, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | r[at + static_cast<size_t>(i)];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

bool validStandServerName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
  return true;
}

StandServer::StandServer(Stand& stand, std::string name) : stand_(stand), name_(std::move(name)) {
  if (!validStandServerName(name_)) throw std::system_error(EINVAL, std::generic_category(), "stand server name");
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // sun_path[0] stays zero from the value-initialised address, which puts the name in the abstract
  // namespace; no terminator is copied.
  std::memcpy(a.sun_path + 1, name_.data(), name_.size());  // abstract: leading zero byte
  // Abstract names match on every byte given, so the length covers only the family, the zero byte
  // and the name: a 5-character name gives offsetof + 6, and sizeof(a) would bind a name padded
  // with zeros.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
  listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener_) fail("socket");
  if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&a), length) != 0) fail("bind");
  if (::listen(listener_.get(), 2) != 0) fail("listen");
  int fds[2];
  // The read end is never drained, so after the destructor's single byte it stays readable for
  // every later poll in run and serveClient.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe2");
  wakeRead_.reset(fds[0]);
  wakeWrite_.reset(fds[1]);
  thread_ = std::thread([this] { run(); });
}

StandServer::~StandServer() {
  const uint8_t b = 1;
  [[maybe_unused]] auto n = ::write(wakeWrite_.get(), &b, 1);
  thread_.join();
}

void StandServer::run() {
  while (true) {
    pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    // An interrupted poll leaves both revents at zero and loops; any other failure ends the
    // thread.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!client) continue;
      // Only the user the simulator runs as may drive the stand.
      ucred peer{};
      socklen_t size = sizeof peer;
      // A client of another user, or one whose credentials cannot be read, is closed by UniqueFd
      // at the continue without any answer.
      if (::getsockopt(client.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) continue;
      // Served inline, so a second client waits in the backlog until this one disconnects, idles
      // 30 s or shutdown starts.
      serveClient(client.get());
    }
  }
}

void StandServer::serveClient(int fd) {
  StandRequest request{};
  size_t have = 0;
  while (true) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    if (::poll(fds, 2, 30000) <= 0 || fds[1].revents) return;
    const ssize_t n = ::recv(fd, request.data() + have, request.size() - have, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    have += static_cast<size_t>(n);
    // Requests are framed by length alone: a request may arrive over several recv calls, and a
    // partial one is lost when the client goes.
    if (have < request.size()) continue;
    have = 0;
    ++requests_;
    // Set before apply because apply branches on it; the count and flag change even when the
    // values are then refused.
    lastStop_ = getU16(&request[64]);
    // A refused request gets no echo, so the client sees the same silence as the Silent fault.
    if (!apply(request) || fault_ == StandServerFault::Silent) continue;
    StandRequest answer = request;
    // Byte 0 is the lowest byte of phase A's little-endian current, so bit 0 is its last mantissa
    // bit.
    if (fault_ == StandServerFault::ChangedDouble) answer[0] ^= 0x01;  // the last bit of phase A's current
    size_t sent = 0;
    while (sent < answer.size()) {
      const ssize_t w = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      sent += static_cast<size_t>(w);
    }
  }
}

bool StandServer::apply(const StandRequest& request) {
  // Only the currents are zeroed; the request's angles and frequency are ignored and the stand
  // keeps its old ones.
  if (lastStop_ == 1) {
    std::string error;
    return stand_.setAll("I=0", error);
  }
  // The order follows the request layout, doubles at offsets 0, 8, …, 48; the reserved double at
  // 56 is never read.
  static const char* const kKeys[] = {"IA", "IB", "IC", "angleA", "angleB", "angleC", "f"};
  std::ostringstream words;
  words.imbue(std::locale::classic());
  // With the classic locale the decimal point is always a dot, and 17 significant digits reproduce
  // any finite double exactly, so the stand receives the value bit for bit.
  words.precision(17);
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    const double v = loadDouble(request, i * 8);
    // One non-finite value refuses the whole request before setAll runs, so no phase changes.
    if (!std::isfinite(v)) return false;
    words << (i ? " " : "") << kKeys[i] << '=' << v;
  }
  std::string error;
  if (stand_.setAll(words.str(), error)) return true;
  std::cerr << "stand server: request refused: " << error << "\n";
  return false;
}

}  // namespace morvell::sim
