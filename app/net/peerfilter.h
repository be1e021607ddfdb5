#pragma once
// Which peers the network service serves: a list of IPv4/IPv6 addresses and
// IPv4 networks ("10.0.0.0/8"), separated by ';', ',' or blanks.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvell::net {

class PeerFilter {
 public:
  explicit PeerFilter(const std::string& list);
  bool allows(const sockaddr_storage& peer) const;
  bool empty() const { return v4_.empty() && v6_.empty(); }

 private:
  struct Net4 {
    uint32_t address, mask;
  };
  std::vector<Net4> v4_;
  std::vector<in6_addr> v6_;
};

}  // namespace morvell::net
