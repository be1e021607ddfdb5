// System queries.
#include <unistd.h>

#include "io4710/channels.h"

IO4710_API int32_t sysCheckNT(void) { return 1; }  // a protected-mode multi-user system: yes

IO4710_API int32_t sysCheckNetwork(void) {
  char name[256];
  return ::gethostname(name, sizeof name) == 0 ? 1 : 0;
}

IO4710_API int32_t sysGetMemSize(uint32_t* kb) {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (kb) *kb = pages > 0 && pageSize > 0 ? static_cast<uint32_t>(static_cast<uint64_t>(pages) * pageSize / 1024) : 0;
  return static_cast<int32_t>(pageSize > 0 ? pageSize : 4096);
}
