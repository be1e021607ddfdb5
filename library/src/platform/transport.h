#pragma once
// What a channel talks through: a serial port, a TCP connection, or a fake in
// tests. The frame and runner layers see only this.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace io4710::platform {

// Line error bits, as the port reports them after a read or write.
inline constexpr uint32_t kLineRxOver = 0x01;
inline constexpr uint32_t kLineOverrun = 0x02;
inline constexpr uint32_t kLineParity = 0x04;
inline constexpr uint32_t kLineFrame = 0x08;
inline constexpr uint32_t kLineBreak = 0x10;

class Transport {
 public:
  virtual ~Transport() = default;

  // Writes all bytes within the write timeout; returns how many went out.
  virtual size_t write(const uint8_t* data, size_t length) = 0;
  // Reads up to `length` bytes, returning early once all arrived; the total
  // timeout is 40 ms per byte plus the read timeout constant. Returns the count.
  virtual size_t read(uint8_t* buffer, size_t length) = 0;
  // Reads up to `length` bytes within `timeoutMs` (exchanges whose answer
  // waits on a remote command).
  virtual size_t readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) {
    (void)timeoutMs;
    return read(buffer, length);
  }
  // Discards input nobody read (the remains of an earlier answer). Output is
  // never discarded: a request written just before, with no pause after it,
  // may still be on its way, and dropping it would lose a command that was
  // reported as sent.
  virtual void purge() = 0;
  // Line errors seen since the last call (0 when the port cannot tell).
  virtual uint32_t takeLineErrors() { return 0; }

  // Connections only: how long a reply to a command run remotely may take,
  // and dropping a stream that is out of step (the next write connects afresh).
  static constexpr int32_t kRemoteReplyTimeoutMs = 60000;
  virtual int32_t remoteReplyTimeoutMs() const { return kRemoteReplyTimeoutMs; }
  virtual void dropConnection() {}
  // Connections only: the peer closed the connection (or could not be
  // reached) during the last exchange, rather than leaving a reply out.
  virtual bool peerGone() const { return false; }

  // Line settings; a transport without them refuses (returns false).
  virtual bool setSpeed(uint32_t) { return false; }
  virtual uint32_t speed() const { return 0; }
  virtual bool setRtsMode(int32_t) { return false; }
  virtual bool raiseDtrThenRts() { return false; }
  virtual bool isSerial() const { return false; }

  // Timeouts: applied to the port; a transport without them refuses.
  virtual bool applyTimeouts(int32_t readConstantMs, int32_t writeConstantMs) {
    readConstantMs_.store(readConstantMs, std::memory_order_relaxed);
    writeConstantMs_.store(writeConstantMs, std::memory_order_relaxed);
    return true;
  }

  static constexpr int32_t kPerByteMs = 40;
  // Counted wide and capped: a long read with a long constant never wraps.
  int32_t readTimeoutMs(size_t length) const {
    const int64_t total = static_cast<int64_t>(std::min<size_t>(length, INT32_MAX / kPerByteMs)) * kPerByteMs +
                          std::max<int32_t>(readConstantMs_.load(std::memory_order_relaxed), 0);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
  }
  int32_t writeTimeoutMs() const { return writeConstantMs_.load(std::memory_order_relaxed); }
  int32_t readConstantMs() const { return readConstantMs_.load(std::memory_order_relaxed); }

  // The line's step. After an exchange with a device failed, that device's
  // answer may still be on its way: the line is unsettled for that address
  // until the next exchange with it has waited the answer out.
  static constexpr int32_t kSettled = -1;
  void markUnsettled(uint16_t address) { unsettled_.store(address, std::memory_order_relaxed); }
  int32_t takeUnsettled() { return unsettled_.exchange(kSettled, std::memory_order_relaxed); }
  int32_t unsettledAddress() const { return unsettled_.load(std::memory_order_relaxed); }

 protected:
  std::atomic<int32_t> readConstantMs_{200};
  std::atomic<int32_t> writeConstantMs_{200};
  std::atomic<int32_t> unsettled_{kSettled};
};

}  // namespace io4710::platform
