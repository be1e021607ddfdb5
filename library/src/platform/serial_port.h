#pragma once
// A serial port on termios: raw 8N1, exclusive open, total timeouts, RTS
// handling. Modem-line ioctls that the device does not support (a
// pseudo-terminal, say) are not errors: there is nothing to do.
#include <atomic>
#include <memory>
#include <string>

#include "platform/transport.h"

namespace io4710::platform {

class SerialPort final : public Transport {
 public:
  // Opens `path` exclusively (flock + TIOCEXCL). On failure returns null and
  // sets `osError` to 2 (not found) or 5 (busy or denied).
  static std::unique_ptr<SerialPort> open(const std::string& path, int32_t& osError);
  ~SerialPort() override;

  // Raw 8N1 at `speed`, binary, DTR control off.
  bool configure(uint32_t speed);

  size_t write(const uint8_t* data, size_t length) override;
  size_t read(uint8_t* buffer, size_t length) override;
  size_t readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) override;
  void purge() override;
  // Discards both directions: what nobody read and what was not sent yet
  // (instruments with their own protocol start an exchange this way).
  void purgeBoth();
  uint32_t takeLineErrors() override;

  bool setSpeed(uint32_t speed) override;
  uint32_t speed() const override;
  bool setRtsMode(int32_t mode) override;
  bool raiseDtrThenRts() override;
  // RTS/CTS hardware flow control (the handshake some instruments expect).
  bool setHardwareFlow(bool on);
  bool isSerial() const override { return true; }
  bool applyTimeouts(int32_t readConstantMs, int32_t writeConstantMs) override;

  int fd() const { return fd_; }

 private:
  explicit SerialPort(int fd) : fd_(fd) {}
  void setModemLine(int bit, bool on);

  int fd_;
  std::atomic<int32_t> rtsMode_{3};
  bool kernelToggle_ = false;  // the driver switches RTS itself (RS-485 mode)
  int lastErrorCounts_[5] = {};
};

// Baud rates without a B constant go through termios2 (separate unit: its
// header conflicts with <termios.h>).
bool setCustomBaud(int fd, uint32_t speed);
uint32_t getCustomBaud(int fd);

}  // namespace io4710::platform
