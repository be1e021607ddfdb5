// The line service's allow-list: any text makes a filter, and asking it about
// IPv4, IPv6 and mapped peers never fails.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "peerfilter.h"

namespace {

// Builds an IPv4 peer from dotted text, and the rest of the storage stays zero.
sockaddr_storage v4(const char* text) {
  sockaddr_storage s{};
  auto& a = reinterpret_cast<sockaddr_in&>(s);
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, text, &a.sin_addr);
  return s;
}

// Builds an IPv6 peer the same way.
sockaddr_storage v6(const char* text) {
  sockaddr_storage s{};
  auto& a = reinterpret_cast<sockaddr_in6&>(s);
  a.sin6_family = AF_INET6;
  ::inet_pton(AF_INET6, text, &a.sin6_addr);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const morvell::net::PeerFilter filter(std::string(reinterpret_cast<const char*>(data), size));
  // Built once, at the first run, and kept for every later input; the list covers loopback,
  // private, broadcast, unspecified, IPv6 loopback, IPv4-mapped and link-local peers.
  static const sockaddr_storage peers[] = {v4("127.0.0.1"), v4("10.20.30.40"), v4("255.255.255.255"),
                                           v4("0.0.0.0"),   v6("::1"),          v6("::ffff:10.20.30.40"),
                                           v6("fe80::1")};
  for (const auto& peer : peers) (void)filter.allows(peer);
  // A family that is neither IPv4 nor IPv6 is asked about as well.
  sockaddr_storage odd{};
  odd.ss_family = AF_UNIX;
  (void)filter.allows(odd);
  return 0;
}
