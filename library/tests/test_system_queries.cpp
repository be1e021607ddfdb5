// System queries: the network is there when an interface other than the
// loopback is up.
#include <gtest/gtest.h>
#include <net/if.h>

#include <vector>

#include "system_queries.h"

using namespace io4710;

namespace {

// Links interfaces with the given flags into a list as getifaddrs gives it.
struct Interfaces {
  explicit Interfaces(std::initializer_list<unsigned> flags) : items(flags.size()) {
    size_t k = 0;
    for (unsigned f : flags) items[k++].ifa_flags = f;
  }
  // Linked where it is used, so that copies link their own items.
  const ifaddrs* list() {
    for (size_t k = 0; k < items.size(); ++k) items[k].ifa_next = k + 1 < items.size() ? &items[k + 1] : nullptr;
    return items.empty() ? nullptr : &items[0];
  }
  std::vector<ifaddrs> items;
};

TEST(SystemQueries, NetworkNeedsAnInterfaceUpBesidesTheLoopback) {
  struct Case {
    const char* what;
    Interfaces interfaces;
    bool up;
  } cases[] = {
      {"no interface", Interfaces{}, false},
      {"loopback only", Interfaces{IFF_UP | IFF_LOOPBACK | IFF_RUNNING}, false},
      {"cable pulled: interface down", Interfaces{IFF_UP | IFF_LOOPBACK, 0u, IFF_BROADCAST}, false},
      {"an interface up", Interfaces{IFF_UP | IFF_LOOPBACK, IFF_UP | IFF_BROADCAST | IFF_RUNNING}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(anyNetworkInterfaceUp(c.interfaces.list()), c.up);
  }
}

}  // namespace
