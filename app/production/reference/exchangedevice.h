// TExchangeDiziDevice: framed requests and answers with an instrument on a
// serial port of its own. Frame: 0x02, command (answer: 0x00 success, 0xFF
// error), data length L (16 bits, low byte first), L data bytes, then the
// CRC-16/XMODEM of the first L + 4 bytes, high byte first. Every failure is
// raised as a TReferenceError carrying the text the operator sees.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "referenceport.h"

namespace morvell {

class TExchangeDiziDevice {
 public:
  using TBytes = std::vector<uint8_t>;

  // The sync bytes are waited for in up to attempts / 2 reads of this long.
  static constexpr int kSyncTryMs = 200;
  // The port's constant time-out, added to the wire time of what is read.
  static constexpr int kConstantTimeoutMs = 500;
  // Every exchange is asked with this many attempts.
  static constexpr int kAttempts = 50;

  explicit TExchangeDiziDevice(TReferencePortFactory ports);
  virtual ~TExchangeDiziDevice();
  TExchangeDiziDevice(const TExchangeDiziDevice&) = delete;
  TExchangeDiziDevice& operator=(const TExchangeDiziDevice&) = delete;

  // Opens COM `port` at the speed of `speedIndex` and tunes it.
  virtual void Open(int port, int speedIndex);
  virtual void Close();
  // Purges, then sends.
  virtual void Send(const uint8_t* data, int length);
  // Reads exactly `length` bytes within `timeoutMs`; false when they did not all come.
  virtual bool Read(uint8_t* buffer, int length, int timeoutMs);
  virtual void Purge();
  // One request with `command` and `data`, and its answer frame, whole. An
  // answer whose data length is above `maxData` is refused unread.
  virtual TBytes Exchange(uint8_t command, const TBytes& data, int attempts, size_t maxData);

  const std::string& Name() const { return name_; }
  bool IsOpen() const { return port_ != nullptr; }
  void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

 protected:
  // Raises "ExitMessage" once the caller's stop flag is set.
  void CheckCancel() const;
  [[noreturn]] void Fail(const std::string& what) const;

  std::string name_;

 private:
  TReferencePortFactory ports_;
  std::unique_ptr<TReferencePort> port_;
  const std::atomic<bool>* cancel_ = nullptr;
  uint32_t baud_ = 0;
};

}  // namespace morvell
