/*
 * Parses the allow-list once into IPv4 network/mask pairs and exact IPv6 addresses, then matches a
 * peer's socket address against them. Items that do not parse are skipped silently, so a list with
 * no valid entry allows nobody.
 */
#include "peerfilter.h"

#include <arpa/inet.h>

#include <cstring>
#include <sstream>

namespace morvell::net {

PeerFilter::PeerFilter(const std::string& list) {
  std::string text = list;
  for (char& c : text)
    if (c == ';' || c == ',') c = ' ';
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    std::string address = item;
    int bits = -1;
    if (const size_t slash = item.find('/'); slash != std::string::npos) {
      address = item.substr(0, slash);
      const std::string prefix = item.substr(slash + 1);
      if (prefix.empty() || prefix.size() > 2 || prefix.find_first_not_of("0123456789") != std::string::npos)
        continue;
      bits = std::stoi(prefix);
      if (bits > 32) continue;
    }
    in_addr a4{};
    in6_addr a6{};
    if (inet_pton(AF_INET, address.c_str(), &a4) == 1) {
      const uint32_t mask = bits < 0 || bits == 32 ? 0xFFFFFFFFu : bits == 0 ? 0u : ~((1u << (32 - bits)) - 1);
      v4_.push_back({ntohl(a4.s_addr) & mask, mask});
    } else if (bits < 0 && inet_pton(AF_INET6, address.c_str(), &a6) == 1) {
      v6_.push_back(a6);
    }
  }
}

bool PeerFilter::allows(const sockaddr_storage& peer) const {
  if (peer.ss_family == AF_INET) {
    const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in&>(peer).sin_addr.s_addr);
    for (const Net4& n : v4_)
      if ((a & n.mask) == n.address) return true;
    return false;
  }
  if (peer.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a)) {  // an IPv4 peer on a dual-stack socket
      sockaddr_storage v4{};
      auto& s = reinterpret_cast<sockaddr_in&>(v4);
      s.sin_family = AF_INET;
      std::memcpy(&s.sin_addr, a.s6_addr + 12, 4);
      return allows(v4);
    }
    for (const in6_addr& n : v6_)
      if (std::memcmp(&n, &a, sizeof a) == 0) return true;
  }
  return false;
}

}  // namespace morvell::net
