// Network channels: the request block exchange with a remote PC over TCP.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "fake_line.h"
#include "io4710.h"
#include "pipe_block.h"
#include "platform/tcp_channel.h"
#include "settings.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// A one-client server on an ephemeral loopback port that answers each block
// through `serve`.
class FakeServer {
 public:
  using Serve = std::function<void(int fd, const PipeBlock& request, const uint8_t* params)>;
  explicit FakeServer(Serve serve) : serve_(std::move(serve)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~FakeServer() {
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  int32_t port() const { return port_; }
  static bool readAll(int fd, uint8_t* p, size_t n) {
    while (n) {
      const ssize_t r = ::read(fd, p, n);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  static void send(int fd, PipeBlock b, const Bytes& data = {}) {
    uint8_t raw[kPipeBlockSize];
    packPipeBlock(b, raw);
    // The client may have dropped the connection meanwhile: no SIGPIPE.
    (void)!::send(fd, raw, sizeof raw, MSG_NOSIGNAL);
    if (!data.empty()) (void)!::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
  }

 private:
  // Serves one connection after another, as a client reconnects.
  void run() {
    for (;;) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      client_ = fd;
      ++connections_;
      uint8_t raw[kPipeBlockSize], params[9];
      while (readAll(fd, raw, sizeof raw) && readAll(fd, params, sizeof params))
        serve_(fd, unpackPipeBlock(raw), params);
      client_ = -1;
      ::close(fd);
    }
  }

 public:
  int connections() const { return connections_; }

 private:
  std::atomic<int> connections_{0};
  Serve serve_;
  int listener_;
  std::atomic<int> client_{-1};
  int32_t port_ = 0;
  std::thread thread_;
};

class NetworkChannel : public ::testing::Test {
 protected:
  void SetUp() override { resetSettings(); }
  void TearDown() override {
    if (handle != -1) comCloseDevice(handle);
    resetSettings();
  }
  void open(int32_t port) {
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
    handle = comOpenDevice(255, 0, 4, 1, "\\\\localhost\\pipe\\Morvell");
    ASSERT_NE(handle, -1);
  }
  int32_t handle = -1;
};

}  // namespace

TEST_F(NetworkChannel, CommandTravelsInTheBlock) {
  PipeBlock seen;
  Bytes seenParams;
  FakeServer server([&](int fd, const PipeBlock& b, const uint8_t* p) {
    seen = b;
    seenParams.assign(p, p + 9);
    PipeBlock reply = b;
    reply.result = 1;
    FakeServer::send(fd, reply, Bytes(b.dataCount, 0x5A));
  });
  open(server.port());
  EXPECT_EQ(comGetCanalMode(handle), 4);
  EXPECT_EQ(comGetModeRTS(handle), 3);  // forced for a network channel
  EXPECT_STREQ(comGetPortName(handle), "\\\\localhost");
  const uint8_t params[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  uint8_t out[24] = {};
  ASSERT_EQ(ipcCmdRun(handle, 0x12, 7, params, out, 24, 0x05, 0xCAFE), 1);
  EXPECT_EQ(seen.mark, kPipeMark);
  EXPECT_EQ(seen.command, 7);
  EXPECT_EQ(seen.address, 0x12);
  EXPECT_EQ(seen.paramCount, 9u);
  EXPECT_EQ(seen.dataCount, 24u);
  EXPECT_EQ(seen.preFlags, 0x05);
  EXPECT_EQ(seen.preValue, 0xCAFEu);
  EXPECT_EQ(seenParams, Bytes(params, params + 9));
  EXPECT_EQ(out[23], 0x5A);
  // A pipe has no line timeouts: the new constant is kept, the result is 0.
  EXPECT_EQ(comSetTimeOutConstant(handle, 700), 0);
  EXPECT_EQ(comSetTimeOutConstant(handle, 200), 0);
  EXPECT_EQ(comGetSpeed(handle), 0u);
}

TEST_F(NetworkChannel, RepliesThatDoNotFitAreRefused) {
  int round = 0;
  FakeServer server([&](int fd, const PipeBlock& b, const uint8_t*) {
    PipeBlock reply = b;
    reply.result = 1;
    switch (round++) {
      case 0:  // more than asked for
        reply.dataCount = b.dataCount + 100;
        FakeServer::send(fd, reply, Bytes(reply.dataCount, 1));
        break;
      case 1:  // the remote command failed
        reply.result = 0;
        FakeServer::send(fd, reply);
        break;
      default:
        FakeServer::send(fd, reply, Bytes(b.dataCount, 2));
    }
  });
  open(server.port());
  uint8_t out[10] = {};
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
  EXPECT_EQ(out[0], 0);  // nothing was taken into the buffer
  // The stream was out of step: the next exchange connects afresh.
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);  // the remote command failed
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 1);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(server.connections(), 3);  // a failure reply drops the stream too
}

// A reply must answer the request it follows: one that arrives after the
// client gave up, or that names another command or device, never becomes
// the next command's answer.
TEST_F(NetworkChannel, LateOrForeignRepliesNeverAnswerTheNextCommand) {
  struct Case {
    const char* what;
    int delayMs;        // before the first reply
    uint16_t command;   // the first reply's echo (0: as asked)
    uint16_t address;
  } cases[] = {
      {"late reply", 600, 0, 0},
      {"reply for another command", 0, 9, 0},
      {"reply from another device", 0, 0, 0x33},
      {"reply with another mark", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<int> round{0};
    FakeServer server([&](int fd, const PipeBlock& b, const uint8_t*) {
      PipeBlock reply = b;
      reply.result = 1;
      if (round++ == 0) {
        if (c.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        if (c.command) reply.command = c.command;
        if (c.address) reply.address = c.address;
        if (!c.delayMs && !c.command && !c.address) reply.mark = 0x1234;
        FakeServer::send(fd, reply, Bytes(b.dataCount, 0x11));
        return;
      }
      FakeServer::send(fd, reply, Bytes(b.dataCount, static_cast<uint8_t>(0x20 + b.address)));
    });
    open(server.port());
    auto* tcp = dynamic_cast<platform::TcpChannel*>(findChannel(handle).transport.get());
    ASSERT_NE(tcp, nullptr);
    tcp->setRemoteReplyTimeoutMs(300);
    uint8_t out[10] = {};
    EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
    EXPECT_EQ(out[0], 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs + 100));  // the late reply has come
    ASSERT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 1);
    EXPECT_EQ(out[0], 0x21);  // the answer to this request, not the late one
    EXPECT_EQ(server.connections(), 2);
    comCloseDevice(handle);
    handle = -1;
  }
}

TEST_F(NetworkChannel, PathsAndHosts) {
  FakeServer server([](int fd, const PipeBlock& b, const uint8_t*) {
    PipeBlock reply = b;
    reply.result = 1;
    FakeServer::send(fd, reply);
  });
  int32_t port = server.port();
  xSetDLLConfig(IO_CFG_NET_PORT, &port);
  struct Case {
    const char* path;
    int32_t error;
  } refused[] = {
      {"\\\\bad host;rm\\pipe\\Morvell", 53},
      {"\\\\localhost\\pipe\\Other", 2},
      {"\\\\localhost\\Morvell", 53},
      {"localhost\\pipe\\Morvell", 53},
      {"\\\\no-such-host.invalid\\pipe\\Morvell", 53},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(comOpenDevice(255, 0, 4, 3, c.path), -1);
    EXPECT_EQ(comGetLastOpenError(), c.error);
  }
  EXPECT_EQ(portGetCount(), 0);
  handle = comOpenDevice(255, 0, 4, 3, "\\\\.\\pipe\\Morvell");  // "." is this PC
  ASSERT_NE(handle, -1);
  // The same path shares the entry; another path never does.
  EXPECT_EQ(comOpenDevice(255, 0, 4, 3, "\\\\.\\pipe\\Morvell"), handle);
  EXPECT_EQ(comOpenDevice(255, 0, 4, 3, "\\\\otherpc\\pipe\\Morvell"), -1);
  EXPECT_EQ(comGetClientCount(handle), 2);
}

TEST_F(NetworkChannel, ServerThatHangsUpFailsTheExchangeOnly) {
  FakeServer server([](int fd, const PipeBlock&, const uint8_t*) { ::shutdown(fd, SHUT_RDWR); });
  open(server.port());
  uint8_t out[10];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);  // no SIGPIPE
}

// After a failure reply a misbehaving server sends a stray block: the next
// command must get its own answer, on a fresh connection.
TEST_F(NetworkChannel, StrayBlockAfterAFailureReplyNeverAnswersTheNextCommand) {
  std::atomic<int> round{0};
  FakeServer server([&](int fd, const PipeBlock& b, const uint8_t*) {
    PipeBlock reply = b;
    if (round++ == 0) {
      reply.result = 0;
      FakeServer::send(fd, reply);
      PipeBlock stray = b;
      stray.result = 1;
      FakeServer::send(fd, stray, Bytes(b.dataCount, 0x11));
      return;
    }
    reply.result = 1;
    FakeServer::send(fd, reply, Bytes(b.dataCount, 0x22));
  });
  open(server.port());
  uint8_t out[10] = {};
  errClear();
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
  EXPECT_EQ(errGetLastError(), 8) << "the device behind the server did not answer";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the stray block has come
  ASSERT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 1);
  EXPECT_EQ(out[0], 0x22);
  EXPECT_EQ(server.connections(), 2);
}

// A server that closes the connection at once (as one does for a computer
// it does not serve) is told apart from a device that did not answer.
TEST_F(NetworkChannel, ServerThatClosesIsToldApartFromASilentDevice) {
  FakeServer server([](int fd, const PipeBlock&, const uint8_t*) { ::shutdown(fd, SHUT_RDWR); });
  open(server.port());
  uint8_t out[10];
  errClear();
  EXPECT_EQ(ipcCmdRun(handle, 1, 8, nullptr, out, 10, 0, 0), 0);
  EXPECT_EQ(errGetLastError(), 9);
  EXPECT_STRNE(errGetTextError(9), "");
}
