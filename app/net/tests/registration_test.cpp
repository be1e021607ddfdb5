// Registration with the NETCLIENT service of a server PC.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "io4710.h"
#include "pipe_block.h"
#include "registration.h"
#include "settings.h"

using namespace morvell::net;

// The record is 85 bytes: byte 4 holds 3, the user name starts at offset 8, the client name at
// offset 40 in a 16-byte field (15 characters plus a NUL), and bytes 56 to 84 stay zero.
TEST(Registration, RecordCutsNamesToFifteen) {
  const std::string r = registrationRecord("engineer", "stand-pc", "a-client-name-longer-than-15");
  ASSERT_EQ(r.size(), 85u);
  EXPECT_EQ(r[4], 3);
  EXPECT_EQ(r.substr(8, 9), std::string("engineer\0", 9));
  EXPECT_EQ(r.substr(40, 16), std::string("a-client-name-l\0", 16));
  EXPECT_EQ(r.substr(56), std::string(29, '\0'));
}

namespace {

// A one-shot registration service answering with `reply` (block fields) and `answer`.
class FakeRegistrar {
 public:
  // `mark`: the reply's mark, 0 to echo the request's.
  FakeRegistrar(uint32_t result, uint32_t count, std::string answer, uint32_t mark = 0) {
    // The address has port 0 from value-initialisation, so the system picks a free loopback port,
    // which getsockname reads back below.
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    int32_t port = ntohs(a.sin_port);
    // Storing the port in the configuration points openRegisteredChannel at this listener;
    // RepliesTable resets the settings afterwards.
    xSetDLLConfig(IO_CFG_NET_CLIENT_PORT, &port);
    // The thread serves one connection only; accept blocks until the client connects, and the
    // destructor's join waits for the whole exchange.
    thread_ = std::thread([=, this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      uint8_t in[36 + 85];
      // MSG_WAITALL waits for the 36-byte block plus the 85-byte record; a short request gets no
      // reply, only a closed connection.
      if (::recv(c, in, sizeof in, MSG_WAITALL) == static_cast<ssize_t>(sizeof in)) {
        request = io4710::unpackPipeBlock(in);
        record.assign(reinterpret_cast<char*>(in) + 36, 85);
        // The reply starts as a copy of the request, so every field not set below echoes it.
        io4710::PipeBlock reply = request;
        reply.result = result;
        reply.dataCount = count;
        if (mark != 0) reply.mark = mark;
        uint8_t out[36];
        io4710::packPipeBlock(reply, out);
        ::send(c, out, sizeof out, 0);
        ::send(c, answer.data(), answer.size(), 0);
      }
      ::close(c);
    });
  }
  // Joining before closing the listener keeps fd_ open while accept may still use it.
  ~FakeRegistrar() {
    thread_.join();
    ::close(fd_);
  }
  io4710::PipeBlock request;
  std::string record;

 private:
  int fd_;
  std::thread thread_;
};

}  // namespace

// Only result 1 with count 4, a nonzero 4-byte answer and the request's mark echoed gives a
// handle; every other row must give -1.
TEST(Registration, RepliesTable) {
  struct Case {
    const char* name;
    uint32_t result, count;
    std::string answer;
    bool accepted;
    uint32_t mark = 0;  // the reply's, 0: the request's echoed
  } cases[] = {
      {"accepted", 1, 4, std::string("\x01\0\0\0", 4), true},
      {"answer zero", 1, 4, std::string(4, '\0'), false},
      {"no answer bytes", 1, 0, "", false},
      {"refused", 0, 4, std::string("\x01\0\0\0", 4), false},
      {"oversize count", 1, 5000, std::string(64, '\x01'), false},
      {"a block of another kind", 1, 4, std::string("\x01\0\0\0", 4), false, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    io_handle_t h;
    {
      // Leaving the inner scope joins the service thread before the handle is checked.
      FakeRegistrar service(c.result, c.count, c.answer, c.mark);
      h = openRegisteredChannel("127.0.0.1", "AAA");
      // The request is the same whatever the reply: the registration mark, command 1, an 85-byte
      // record, 4 data bytes, and the client name at offset 40.
      EXPECT_EQ(service.request.mark, kRegistrationMark);
      EXPECT_EQ(service.request.command, 1);
      EXPECT_EQ(service.request.paramCount, 85u);
      EXPECT_EQ(service.request.dataCount, 4u);
      EXPECT_EQ(service.record.substr(40, 4), std::string("AAA\0", 4));
    }
    EXPECT_EQ(h != -1, c.accepted);
    if (h != -1) comCloseDevice(h);
    // No port may stay open, whether the registration was refused or the accepted channel was
    // closed.
    EXPECT_EQ(portGetCount(), 0);
  }
  io4710::resetSettings();
}

TEST(Registration, BadServerNamesNeverReachAPath) {
  // Both names are rejected with -1; no service listens for these calls.
  EXPECT_EQ(openRegisteredChannel("evil\\pipe\\x", "AAA"), -1);
  EXPECT_EQ(openRegisteredChannel("", "AAA"), -1);
}
