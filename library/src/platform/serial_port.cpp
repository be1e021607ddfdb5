/*
 * Opens a terminal device for exclusive use and drives it in raw mode. open checks and locks the
 * path, configure then sets 8N1 and the speed, and reads and writes go through the deadline
 * helpers of fd_io. Speeds in the rate table use termios constants; other speeds go through
 * setCustomBaud and are read back with getCustomBaud. RTS is held by mode, switched by the driver
 * in RS-485 mode, or raised around each write here. takeLineErrors compares the kernel's error
 * counters with the last snapshot.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fd_io.h"

namespace io4710::platform {
namespace {

// Searched in both directions: by rate in rateConstant and by constant in speed().
constexpr std::pair<uint32_t, speed_t> kRates[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}};

bool rateConstant(uint32_t speed, speed_t& out) {
  for (const auto& [rate, constant] : kRates)
    if (rate == speed) {
      out = constant;
      return true;
    }
  return false;
}

}  // namespace

// Steps run in order: stat, the character-device check, open, isatty, then flock. Each failure
// after open closes the descriptor before returning null.
std::unique_ptr<SerialPort> SerialPort::open(const std::string& path, int32_t& osError) {
  osError = 0;
  // Only a character device is opened: a mapped path naming a file or a
  // directory is no port, and opening it for writing could change it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    osError = openErrorCode(errno);
    return nullptr;
  }
  if (!S_ISCHR(st.st_mode)) {
    osError = 2;
    return nullptr;
  }
  // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK makes an empty read
  // or a full write return EAGAIN, which readFor and writeFor then poll on.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    osError = openErrorCode(errno);
    return nullptr;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    osError = 2;
    return nullptr;
  }
  // LOCK_NB makes a port held elsewhere fail at once with 5 instead of blocking.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    osError = 5;
    return nullptr;
  }
  ::ioctl(fd, TIOCEXCL);  // refused by some drivers; the flock above still holds
  return std::unique_ptr<SerialPort>(new SerialPort(fd));
}

SerialPort::~SerialPort() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);  // the flag belongs to the terminal and would outlive us
  ::close(fd_);
}

bool SerialPort::configure(uint32_t speed) {
  // Both directions are flushed so that bytes from earlier use never reach the first exchange.
  tcflush(fd_, TCIOFLUSH);
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  cfmakeraw(&t);
  // 8 data bits, no parity, one stop bit, no hardware flow and no hang-up on close; CLOCAL ignores
  // the modem-status lines.
  t.c_cflag &= ~(CSTOPB | PARENB | CSIZE | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;  // with O_NONBLOCK an empty read then says EAGAIN, not 0
  t.c_cc[VTIME] = 0;
  speed_t constant;
  // For a rate outside the table, tcsetattr runs first with the speed t already held, and the
  // termios2 rate is set after it so tcsetattr cannot write the old speed back.
  const bool standard = rateConstant(speed, constant);
  if (standard) {
    cfsetispeed(&t, constant);
    cfsetospeed(&t, constant);
  }
  if (tcsetattr(fd_, TCSANOW, &t) != 0) return false;
  if (!standard && !setCustomBaud(fd_, speed)) return false;
  setModemLine(TIOCM_DTR, false);
  takeLineErrors();  // start counting from here
  return true;
}

bool SerialPort::setSpeed(uint32_t speed) {
  speed_t constant;
  // For example, 256000 is not in the table and goes straight to termios2.
  if (!rateConstant(speed, constant)) return setCustomBaud(fd_, speed);
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  cfsetispeed(&t, constant);
  cfsetospeed(&t, constant);
  // What is still on its way (a device's speed change, say) goes out at the old speed.
  return tcsetattr(fd_, TCSADRAIN, &t) == 0;
}

uint32_t SerialPort::speed() const {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return 0;
  const speed_t constant = cfgetospeed(&t);
  for (const auto& [rate, c] : kRates)
    if (c == constant) return rate;
  // A constant missing from the table, such as the one termios2 leaves, is resolved through
  // termios2's output speed; 0 when that fails.
  return getCustomBaud(fd_);
}

bool SerialPort::applyTimeouts(int32_t readConstantMs, int32_t writeConstantMs) {
  Transport::applyTimeouts(readConstantMs, writeConstantMs);
  termios t{};
  return tcgetattr(fd_, &t) == 0;  // a port that lost its line state cannot take timeouts
}

void SerialPort::setModemLine(int bit, bool on) {
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);  // fails on a pseudo-terminal: nothing to do
}

bool SerialPort::setRtsMode(int32_t mode) {
  // Mode 1 switches RTS around writes, mode 2 holds RTS high and mode 3 holds it low. Any other
  // value is refused without changes.
  if (mode < 1 || mode > 3) return false;
  kernelToggle_ = false;
  serial_rs485 rs485{};
  const bool hasRs485 = ::ioctl(fd_, TIOCGRS485, &rs485) == 0;
  // Mode 1 first asks the driver to raise RTS while sending. kernelToggle_ is set only if the
  // driver accepts, otherwise write() switches RTS itself.
  if (mode == 1 && hasRs485) {
    rs485.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    rs485.flags &= ~SER_RS485_RTS_AFTER_SEND;
    kernelToggle_ = ::ioctl(fd_, TIOCSRS485, &rs485) == 0;
  } else if (hasRs485 && (rs485.flags & SER_RS485_ENABLED)) {
    rs485.flags &= ~SER_RS485_ENABLED;
    ::ioctl(fd_, TIOCSRS485, &rs485);
  }
  if (mode != 1) setModemLine(TIOCM_RTS, mode == 2);
  else if (!kernelToggle_) setModemLine(TIOCM_RTS, false);
  rtsMode_.store(mode, std::memory_order_relaxed);
  return true;
}

bool SerialPort::setHardwareFlow(bool on) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  if (on) t.c_cflag |= CRTSCTS;
  else t.c_cflag &= ~CRTSCTS;
  return tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool SerialPort::raiseDtrThenRts() {
  setModemLine(TIOCM_DTR, true);
  setModemLine(TIOCM_RTS, true);
  return true;
}

size_t SerialPort::write(const uint8_t* data, size_t length) {
  // Without driver help in mode 1, RTS goes high, the data is written, and tcdrain waits until the
  // last byte has left before RTS drops. Dropping it earlier would cut off the end of the frame.
  const bool manualToggle = rtsMode_.load(std::memory_order_relaxed) == 1 && !kernelToggle_;
  if (manualToggle) setModemLine(TIOCM_RTS, true);
  const FdResult r = writeFor(fd_, data, length, writeTimeoutMs());
  if (manualToggle) {
    tcdrain(fd_);
    setModemLine(TIOCM_RTS, false);
  }
  return r.count;
}

size_t SerialPort::read(uint8_t* buffer, size_t length) {
  // The timeout grows with the length: 10 bytes with the default constant of 200 allow 600 ms.
  return readFor(fd_, buffer, length, readTimeoutMs(length), false).count;
}

size_t SerialPort::readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) {
  return readFor(fd_, buffer, length, timeoutMs, false).count;
}

// Only input is discarded, keeping a request that is still on its way.
void SerialPort::purge() { tcflush(fd_, TCIFLUSH); }

void SerialPort::purgeBoth() { tcflush(fd_, TCIOFLUSH); }

uint32_t SerialPort::takeLineErrors() {
  serial_icounter_struct c{};
  if (::ioctl(fd_, TIOCGICOUNT, &c) != 0) return 0;  // not every driver counts
  // The order matches the kLine bits: buffer overrun 0x01, overrun 0x02, parity 0x04, frame 0x08,
  // break 0x10. A parity count that changed since the last call sets 0x04.
  const int now[5] = {c.buf_overrun, c.overrun, c.parity, c.frame, c.brk};
  uint32_t mask = 0;
  for (int i = 0; i < 5; ++i) {
    if (now[i] != lastErrorCounts_[i]) mask |= 1u << i;
    lastErrorCounts_[i] = now[i];
  }
  return mask;
}

}  // namespace io4710::platform
