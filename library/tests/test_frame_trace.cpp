// The frame listener: what it is told of each request and answer, secrets
// masked as in the packet log, and nothing gathered while nobody listens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

// Copies one TFrameRecord, bytes included, so the test can inspect it after the callback has
// returned.
struct Told {
  int32_t direction, verdict, address, command, length;
  uint32_t sequence, hidden;
  Bytes bytes;
};

void Record(void* user, const TFrameRecord* r) {
  static_cast<std::vector<Told>*>(user)->push_back(
      {r->direction, r->verdict, r->address, r->command, r->length, r->sequence, r->hidden,
       Bytes(r->bytes, r->bytes + r->length)});
}

// "out 8 good, in good" and so on, for a compact comparison.
std::string Picture(const std::vector<Told>& told) {
  // Indexed by verdict, so these names must stay in the order of verdict codes 0 to 6.
  static const char* const kVerdicts[] = {"good", "crc", "length", "address", "timeout", "discarded", "send-failed"};
  std::string s;
  for (const Told& t : told) {
    if (!s.empty()) s += ", ";
    // Requests show their command in decimal; answers show only their verdict.
    s += t.direction == IO_FRAME_OUT ? "out " + std::to_string(t.command) + " " : std::string("in ");
    s += kVerdicts[t.verdict];
  }
  return s;
}

class FrameTrace : public FakeLineTest {
 protected:
  // The listener is set after the base fixture opens the line and cleared before it closes, so no
  // call can reach told once it is gone.
  void SetUp() override {
    FakeLineTest::SetUp();
    xSetFrameCallback(Record, &told);
  }
  void TearDown() override {
    xSetFrameCallback(nullptr, nullptr);
    FakeLineTest::TearDown();
  }
  std::vector<Told> told;
};

}  // namespace

TEST_F(FrameTrace, EachExchangeAsTheRunnerJudgedIt) {
  struct Case {
    const char* what;
    Bytes line;
    const char* picture;
  } cases[] = {
      {"good", makeResponse(5, Bytes(10, 1)), "out 8 good, in good"},
      {"crc", makeResponse(5, Bytes(10, 1), -1, 'h'), "out 8 good, in crc"},
      {"length", makeResponse(5, Bytes(4, 1)), "out 8 good, in length"},
      {"timeout", {}, "out 8 good, in timeout"},
      {"another device", makeResponse(6, Bytes(10, 1)), "out 8 good, in address, in timeout"},
  };
  // An answer from address 6 gets an address verdict, and the wait then goes on until it times
  // out. A 4-byte answer to a 10-byte request gets a length verdict.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    transport->feed(c.line);
    uint8_t out[10];
    ipcCmdRun(handle, 5, 8, nullptr, out, 10, 0, 0);
    EXPECT_EQ(Picture(told), c.picture);
    ASSERT_GE(told.size(), 2u);
    for (size_t i = 1; i < told.size(); ++i) {
      EXPECT_EQ(told[i].sequence, told[0].sequence) << "an answer carries its request's number";
      EXPECT_EQ(told[i].command, 8);
    }
    // The reported answer bytes are the first bytes fed to the line, as many as the record holds.
    EXPECT_EQ(told[1].bytes, Bytes(c.line.begin(), c.line.begin() + std::min(c.line.size(), told[1].bytes.size())));
  }
}

TEST_F(FrameTrace, LateAnswerWaitedOutIsToldAsDiscarded) {
  EventLog timedLog;
  ManualClock timed{timedLog};
  platform::setClock(&timed);
  auto line = std::make_shared<TimedLine>(timed);
  OpenRequest r;
  r.port = 8;
  r.speed = 9600;
  const int32_t h = addChannel(r, line);
  ASSERT_NE(h, -1);
  int round = 0;
  // The first answer arrives 400 ms after its request, past the timeout, and later ones arrive
  // after 20 ms. Each answer repeats frame byte 6, the command, so the late one is all 0x21.
  line->onRequest = [&](const Bytes& frame, int64_t now) {
    line->arrive(now + (round++ == 0 ? 400 : 20), makeResponse(5, Bytes(10, frame[6])));
  };
  uint8_t out[10];
  EXPECT_EQ(ipcCmdRun(h, 5, 0x21, nullptr, out, 10, 0, 0), 0);
  // The second exchange first meets the late answer, reports it as discarded with address 5, then
  // reads its own answer.
  EXPECT_EQ(ipcCmdRun(h, 5, 0x22, nullptr, out, 10, 0, 0), 1);
  EXPECT_EQ(Picture(told), "out 33 good, in timeout, in discarded, out 34 good, in good");
  EXPECT_EQ(told[2].address, 5);
  EXPECT_EQ(told[2].bytes, makeResponse(5, Bytes(10, 0x21)));
  comCloseDevice(h);
  // Restores the fixture's clock so later tests are not driven by this manual one.
  platform::setClock(&clock);
}

TEST_F(FrameTrace, SecretsAreMaskedAsInThePacketLog) {
  // A password presented before the command (pre-command 6 carries it).
  ASSERT_EQ(ipcCmdRun(handle, 5, 46, nullptr, nullptr, 0, 0x04, 0xA1B2C3D4), 1);
  ASSERT_GE(told.size(), 2u);
  const Told& password = told[0];
  EXPECT_EQ(password.command, 6);
  EXPECT_NE(password.hidden, 0u);
  // Each set bit of hidden marks a byte position that must read as zero in the reported bytes.
  for (int i = 0; i < password.length; ++i)
    if ((password.hidden >> i) & 1u) EXPECT_EQ(password.bytes[i], 0) << i;
  const std::string bytes(password.bytes.begin(), password.bytes.end());
  // The password's bytes in little-endian order must not appear anywhere in the report.
  EXPECT_EQ(bytes.find("\xD4\xC3\xB2\xA1"), std::string::npos);
  // Nobody listening: nothing is told.
  xSetFrameCallback(nullptr, nullptr);
  told.clear();
  transport->feed(makeResponse(5, Bytes(10, 1)));
  uint8_t out[10];
  ASSERT_EQ(ipcCmdRun(handle, 5, 8, nullptr, out, 10, 0, 0), 1);
  EXPECT_TRUE(told.empty());
}
