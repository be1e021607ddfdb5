// System queries.
#include "system_queries.h"

#include <net/if.h>
#include <unistd.h>

#include "io4710/channels.h"

namespace io4710 {

// A null list, or one with only loopback or down interfaces, gives false.
bool anyNetworkInterfaceUp(const ifaddrs* list) {
  for (const ifaddrs* i = list; i; i = i->ifa_next)
    if ((i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK)) return true;
  return false;
}

}  // namespace io4710

// Returns 1 unconditionally.
IO4710_API int32_t sysCheckNT(void) { return 1; }  // a protected-mode multi-user system: yes

IO4710_API int32_t sysCheckNetwork(void) {
  ifaddrs* list = nullptr;
  // If the list can't be fetched, the network counts as absent.
  if (::getifaddrs(&list) != 0) return 0;
  const bool up = io4710::anyNetworkInterfaceUp(list);
  ::freeifaddrs(list);
  return up ? 1 : 0;
}

IO4710_API int32_t sysGetMemSize(uint32_t* kb) {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // Available physical pages times page size, multiplied in 64 bits before dividing. For example,
  // 262144 pages of 4096 bytes give 1048576 kB. A failed sysconf gives 0.
  if (kb) *kb = pages > 0 && pageSize > 0 ? static_cast<uint32_t>(static_cast<uint64_t>(pages) * pageSize / 1024) : 0;
  // Returns the page size, or 4096 when sysconf fails.
  return static_cast<int32_t>(pageSize > 0 ? pageSize : 4096);
}
