// Loopback TCP ports for tests: one nobody listens on (for a test's own
// network service), and one that listens and never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace morvell::testing {

// A TCP socket bound to a loopback port of its own (listening when
// `backlog` > 0): its descriptor and the port.
inline std::pair<int, uint16_t> LoopbackSocket(int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (backlog > 0) ::listen(fd, backlog);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return {fd, ntohs(a.sin_port)};
}

inline uint16_t FreeTcpPort() {
  const auto [fd, port] = LoopbackSocket(0);
  ::close(fd);
  return port;
}

// A loopback listener that takes connections and never answers (a server
// that has hung); closed with the object.
class TSilentTcpServer {
 public:
  TSilentTcpServer() : socket_(LoopbackSocket(4)) {}
  ~TSilentTcpServer() { ::close(socket_.first); }
  TSilentTcpServer(const TSilentTcpServer&) = delete;
  TSilentTcpServer& operator=(const TSilentTcpServer&) = delete;
  uint16_t Port() const { return socket_.second; }

 private:
  std::pair<int, uint16_t> socket_;
};

}  // namespace morvell::testing
