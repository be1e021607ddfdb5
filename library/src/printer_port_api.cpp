// The printer port's status register through the parallel port driver.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if __has_include(<linux/ppdev.h>)
#include <linux/parport.h>
#include <linux/ppdev.h>
#define IO4710_HAVE_PPDEV 1
#endif

#include <array>
#include <mutex>
#include <string>

#include "errors.h"
#include "io4710/channels.h"
#include "io4710/printer_port.h"

namespace {

constexpr int kPorts = 3;

// The claimed ports of the process (a parallel port is a machine-wide device).
struct Claimed {
  std::mutex mutex;
  std::array<int, kPorts> fd{-1, -1, -1};
};

Claimed& claimed() {
  static Claimed c;
  return c;
}

// The claimed descriptor of LPT `lpt`, claiming it on first use; -1 when the
// machine has none.
int claim(int lpt) {
#ifdef IO4710_HAVE_PPDEV
  int& fd = claimed().fd[static_cast<size_t>(lpt - 1)];
  if (fd >= 0) return fd;
  const std::string path = "/dev/parport" + std::to_string(lpt - 1);
  const int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (opened < 0) return -1;
  if (::ioctl(opened, PPCLAIM) != 0) {
    ::close(opened);
    return -1;
  }
  fd = opened;
  return fd;
#else
  (void)lpt;
  return -1;
#endif
}

int lptOfStatusAddress(int32_t address) {
  switch (address) {
    case IO_LPT1_STATUS: return 1;
    case IO_LPT2_STATUS: return 2;
    case IO_LPT3_STATUS: return 3;
    default: return 0;
  }
}

}  // namespace

IO4710_API int32_t printerStatusRead(int32_t lpt, uint8_t* status) {
  if (lpt < 1 || lpt > kPorts || !status) {
    io4710::setLastError(io4710::ErrBadParameter);
    return 0;
  }
  std::lock_guard lock(claimed().mutex);
  const int fd = claim(lpt);
#ifdef IO4710_HAVE_PPDEV
  unsigned char value = 0;
  if (fd >= 0 && ::ioctl(fd, PPRSTATUS, &value) == 0) {
    *status = value;
    return 1;
  }
#else
  (void)fd;
#endif
  io4710::setLastError(io4710::ErrNoPrinterPort);
  return 0;
}

IO4710_API int32_t printerStatusClose(int32_t lpt) {
  if (lpt < 1 || lpt > kPorts) return 0;
  std::lock_guard lock(claimed().mutex);
  int& fd = claimed().fd[static_cast<size_t>(lpt - 1)];
  if (fd < 0) return 0;
#ifdef IO4710_HAVE_PPDEV
  ::ioctl(fd, PPRELEASE);
#endif
  ::close(fd);
  fd = -1;
  return 1;
}

// Direct port access exists only for the printer status registers.
IO4710_API int32_t portDirectRead(int32_t address) {
  const int lpt = lptOfStatusAddress(address);
  uint8_t status = 0;
  return lpt != 0 && printerStatusRead(lpt, &status) ? status : 0;
}
