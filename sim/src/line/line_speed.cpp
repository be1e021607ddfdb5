// Kept apart from <termios.h>: the kernel's termios2 definitions clash with it.
#include "line/line_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace morvell::sim {
namespace {

// Pairs a termios B code with the rate in baud that it names.
struct RateCode {
  tcflag_t code;
  uint32_t baud;
};

constexpr RateCode kRates[] = {
    {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B500000, 500000},
    {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
};

}  // namespace

// Reads the output rate only. BOTHER means the exact rate is in c_ospeed; other codes are looked
// up in kRates, and codes the table lacks fall back to c_ospeed.
uint32_t terminalSpeed(int fd) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
  const tcflag_t code = t.c_cflag & CBAUD;
  if (code == BOTHER) return t.c_ospeed;
  for (const auto& r : kRates)
    if (r.code == code) return r.baud;
  return t.c_ospeed;
}

bool setTerminalSpeed(int fd, uint32_t baud) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  // Clears both the output and the input baud field (the input one sits IBSHIFT bits up), then
  // sets BOTHER in both, so any rate, standard or not, goes through c_ospeed and c_ispeed.
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ospeed = baud;
  t.c_ispeed = baud;
  return ::ioctl(fd, TCSETS2, &t) == 0;
}

}  // namespace morvell::sim
