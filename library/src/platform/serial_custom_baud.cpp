// termios2 access for baud rates that have no B constant (256000, 512000).
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace io4710::platform {

bool setCustomBaud(int fd, uint32_t speed) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_cflag &= ~(CBAUD << IBSHIFT);
  t.c_cflag |= BOTHER << IBSHIFT;
  t.c_ispeed = speed;
  t.c_ospeed = speed;
  return ::ioctl(fd, TCSETSW2, &t) == 0;  // after what is still on its way
}

uint32_t getCustomBaud(int fd) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
  return t.c_ospeed;
}

}  // namespace io4710::platform
