// The network service end to end: a client channel on loopback reaches a
// simulated transducer through the served line.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <thread>

#include "io4710.h"
#include "netserver.h"
#include "pipe_block.h"
#include "settings.h"
#include "sim_line.h"

using morvell::net::NetServer;
using morvell::net::ServerConfig;

namespace {

// Fixture wiring a simulated transducer at address 3 to a direct line, and a service that runs
// each remote request on that line.
class NetService : public ::testing::Test {
 protected:
  void SetUp() override {
    io4710::resetSettings();
    sim_.emplace("[transducer]\naddress = 3\nserial = 4321\n");
    line_ = comOpenDevice(sim_->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    ASSERT_NE(line_, -1);
  }
  void TearDown() override {
    // Client channels close first and the server before the line, so no worker runs a request on a
    // closed line.
    for (io_handle_t h : clients_) comCloseDevice(h);
    server_.reset();
    comCloseDevice(line_);
    sim_.reset();
    io4710::resetSettings();
  }
  void startServer(const std::string& peers = "127.0.0.1;::1", int maxClients = 8, int64_t idleMs = 300000) {
    ServerConfig config;
    config.port = 0;
    config.allowedPeers = peers;
    config.maxClients = maxClients;
    config.idleTimeoutMs = idleMs;
    // The lambda captures a copy of the handle, not the fixture.
    const io_handle_t line = line_;
    server_ = std::make_unique<NetServer>(
        config, [line](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data, int32_t expected,
                       uint8_t pre, uint32_t value) {
          return ipcCmdRun(line, address, command, params, data, expected, pre, value);
        });
    std::string error;
    ASSERT_TRUE(server_->start(&error)) << error;
    // The port the system chose is put into the client library's configuration so client()
    // channels reach this server.
    int32_t port = server_->port();
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
  }
  io_handle_t client(const char* path = "\\\\127.0.0.1\\pipe\\Morvell") {
    const io_handle_t h = comOpenDevice(255, 19200, IO_CANAL_NETWORK, IO_RTS_OFF, path);
    if (h != -1) clients_.push_back(h);
    return h;
  }
  // A bare IPv4 socket that bypasses the client library, so tests can send exact bytes or nothing
  // at all.
  int rawConnect() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(server_->port());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
  }

  std::optional<morvell::sim::testing::SimLine> sim_;
  std::unique_ptr<NetServer> server_;
  io_handle_t line_ = -1;
  std::vector<io_handle_t> clients_;
};

}  // namespace

TEST_F(NetService, ClientReadsWhatTheLineReads) {
  startServer();
  uint8_t direct[10] = {}, remote[10] = {};
  // Reads the same 10 bytes with command 8 directly on the line, as the reference.
  ASSERT_EQ(ipcCmdRun(line_, 3, 8, nullptr, direct, 10, 0, 0), 1);
  const io_handle_t h = client();
  ASSERT_NE(h, -1);
  ASSERT_EQ(ipcCmdRun(h, 3, 8, nullptr, remote, 10, 0, 0), 1);
  EXPECT_EQ(0, std::memcmp(direct, remote, 10));
  // Pre-commands travel in the block: the served line sends all three frames.
  sim_->clearRequests();
  const uint8_t params[9] = {1, 0, 0, 0, 2};
  // With these pre-flags and value, the served line sends two frames before command 22; the log
  // expects them as commands 1 and 6.
  EXPECT_EQ(ipcCmdRun(h, 3, 22, params, nullptr, 0, 0x05, 0x1234), 1);
  ASSERT_TRUE(sim_->waitForRequests(3));
  const auto log = sim_->requests();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].command, 1);
  EXPECT_EQ(log[1].command, 6);
  EXPECT_EQ(log[2].command, 22);
  // A device that is not there fails remotely as it would locally.
  uint8_t none[10];
  // Address 9 has no simulated device.
  EXPECT_EQ(ipcCmdRun(h, 9, 8, nullptr, none, 10, 0, 0), 0);
}

TEST_F(NetService, PeersOffTheListAreRefused) {
  startServer("10.20.30.40");
  const io_handle_t h = client();
  ASSERT_NE(h, -1);  // the connection opens, then the server drops it
  uint8_t id[10];
  // The request fails because the server closed the connection from a peer not on the list.
  EXPECT_EQ(ipcCmdRun(h, 3, 8, nullptr, id, 10, 0, 0), 0);
}

TEST_F(NetService, MalformedBlocksEndOnlyTheirConnection) {
  startServer();
  struct Case {
    const char* name;
    io4710::PipeBlock block;
    size_t bytes;  // how much of the block is sent
  };
  io4710::PipeBlock huge, shortParams, wrongMark, fine;
  // Far beyond the default maxDataBytes of 0x10000.
  huge.dataCount = 0x7FFFFFFF;
  // Any count other than 9 is rejected.
  shortParams.paramCount = 3;
  wrongMark.mark = 0x1111;
  const Case cases[] = {{"huge count", huge, 36}, {"short parameters", shortParams, 36},
                        {"wrong mark", wrongMark, 36}, {"truncated", fine, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = rawConnect();
    uint8_t raw[36 + 9] = {};
    io4710::packPipeBlock(c.block, raw);
    // Full cases send the 36-byte block and 9 zero parameter bytes, so only the block's own fault
    // can end the connection.
    ASSERT_EQ(::send(fd, raw, c.bytes == 36 ? sizeof raw : c.bytes, 0), static_cast<ssize_t>(c.bytes == 36 ? sizeof raw : c.bytes));
    // Shutting the writing side lets the server's read see the end instead of waiting for the idle
    // time-out.
    if (c.bytes < 36) ::shutdown(fd, SHUT_WR);
    uint8_t reply[36];
    // A return of 0 means the server closed without sending any byte.
    EXPECT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), 0);  // closed without an answer
    ::close(fd);
  }
  // After every bad connection, a normal client is still served.
  const io_handle_t h = client();
  uint8_t id[10];
  EXPECT_EQ(ipcCmdRun(h, 3, 8, nullptr, id, 10, 0, 0), 1);
}

TEST_F(NetService, StopKeepsConnectedClientsAndRefusesNewOnes) {
  startServer();
  const io_handle_t h = client();
  uint8_t id[10];
  ASSERT_EQ(ipcCmdRun(h, 3, 8, nullptr, id, 10, 0, 0), 1);
  server_->stop();
  EXPECT_FALSE(server_->running());
  EXPECT_EQ(ipcCmdRun(h, 3, 8, nullptr, id, 10, 0, 0), 1);
  // A new connection is refused since the listener is closed.
  EXPECT_EQ(client("\\\\localhost\\pipe\\Morvell"), -1);
}

// Connections that send nothing cannot keep the slots: each is closed after
// the idle time-out, and a client that wants the line gets it.
TEST_F(NetService, IdleConnectionsAreClosedAndFreeTheirSlots) {
  // Two slots and a 400 ms idle time-out: the two raw connections below take both.
  startServer("127.0.0.1;::1", 2, 400);
  const int idle[2] = {rawConnect(), rawConnect()};
  for (int fd : idle) {
    // Five seconds bounds the wait, so a missing close fails the test instead of hanging it.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    uint8_t byte;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "closed by the server";
    ::close(fd);
  }
  const io_handle_t h = client();
  uint8_t id[10];
  EXPECT_EQ(ipcCmdRun(h, 3, 8, nullptr, id, 10, 0, 0), 1);
}

TEST(NetServerStart, BindFailureIsReported) {
  ServerConfig config;
  config.port = 0;
  // Not numeric, so getaddrinfo fails and start() reports an error.
  config.bindAddress = "not-an-address";
  NetServer server(config, [](uint16_t, uint8_t, const uint8_t*, uint8_t*, int32_t, uint8_t, uint32_t) { return 0; });
  std::string error;
  EXPECT_FALSE(server.start(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(server.running());
  // Aggregate initialization sets only bindAddress and port. The null RunRequest is never called,
  // as no request is sent.
  NetServer first(ServerConfig{"127.0.0.1", 0}, nullptr);
  ASSERT_TRUE(first.start());
  NetServer second(ServerConfig{"127.0.0.1", first.port()}, nullptr);
  EXPECT_FALSE(second.start());  // the port is taken
}
