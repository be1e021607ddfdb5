#pragma once
// A network channel: a TCP connection standing in for a named pipe to
// another PC. "\\host\pipe\Morvell" goes to host on the network port,
// "\\host\pipe\NETCLIENT" on the registration port.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/transport.h"

namespace io4710::platform {

// Splits "\\host\pipe\name" into host and pipe name. Host names are checked:
// letters, digits, '-', '_' and '.', at most 253 characters ("." is this PC).
bool parsePipePath(const std::string& path, std::string& host, std::string& pipe);

class TcpChannel final : public Transport {
 public:
  // Connects; on failure returns null with `osError` 2 (no server) or 53
  // (host unknown or the path is not a usable pipe path).
  static std::unique_ptr<TcpChannel> connect(const std::string& host, uint16_t port, int32_t& osError);
  ~TcpChannel() override;

  // A write after dropConnection() first connects again to the same server.
  size_t write(const uint8_t* data, size_t length) override;
  size_t read(uint8_t* buffer, size_t length) override;
  void purge() override {}
  bool applyTimeouts(int32_t, int32_t) override { return false; }  // a pipe has no line timeouts

  size_t readWithin(uint8_t* buffer, size_t length, int32_t timeoutMs) override;

  int32_t remoteReplyTimeoutMs() const override { return replyTimeoutMs_.load(std::memory_order_relaxed); }
  void setRemoteReplyTimeoutMs(int32_t ms) { replyTimeoutMs_.store(ms, std::memory_order_relaxed); }
  void dropConnection() override;
  bool peerGone() const override { return gone_.load(std::memory_order_relaxed); }

 private:
  TcpChannel(int fd, std::string host, uint16_t port) : fd_(fd), host_(std::move(host)), port_(port) {}
  int descriptor();

  std::mutex mutex_;  // guards fd_ against a close while another thread reads the handle
  int fd_;
  const std::string host_;
  const uint16_t port_;
  std::atomic<int32_t> replyTimeoutMs_{kRemoteReplyTimeoutMs};
  std::atomic<bool> gone_{false};  // set by a hang-up or a failed reconnect, cleared by a write that went
};

}  // namespace io4710::platform
