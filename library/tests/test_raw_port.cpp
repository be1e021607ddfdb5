// The raw serial port of the reference instruments, on a pseudo-terminal
// mapped to a COM number.
#include <gtest/gtest.h>

#include "errors.h"
#include "fake_line.h"
#include "io4710.h"
#include "settings.h"

using namespace io4710;
using namespace io4710::testing;

namespace {

class RawPort : public ::testing::Test {
 protected:
  void SetUp() override { resetSettings(); }
  void TearDown() override { resetSettings(); }
};

TEST_F(RawPort, WritesReadsAndPurgesWithoutFrames) {
  PtyPeer peer(4);
  const io_handle_t h = rawPortOpen(4, 9600);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  EXPECT_EQ(portGetCount(), 0);  // no channel table entry
  EXPECT_EQ(comGetSpeed(h), 9600u);

  const uint8_t query[] = {'*', 'I', 'D', 'N', '?', '\r'};
  EXPECT_EQ(rawPortWrite(h, query, sizeof query), static_cast<int32_t>(sizeof query));
  Bytes seen;
  ASSERT_TRUE(peer.readBytes(seen, sizeof query));
  EXPECT_EQ(seen, Bytes(query, query + sizeof query));

  peer.write({'O', 'K', '\r'});
  uint8_t answer[8] = {};
  EXPECT_EQ(rawPortRead(h, answer, 8, 200), 3);  // what came within the time
  EXPECT_EQ(answer[0], 'O');

  peer.write({1, 2, 3});
  ASSERT_EQ(rawPortRead(h, answer, 1, 500), 1);  // the bytes are there
  EXPECT_EQ(rawPortPurge(h), 1);
  EXPECT_EQ(rawPortRead(h, answer, 2, 50), 0);  // discarded

  EXPECT_EQ(rawPortSetSpeed(h, 19200), 1);
  EXPECT_EQ(comGetSpeed(h), 19200u);
  EXPECT_EQ(rawPortSetRts(h, 0), 1);
  EXPECT_EQ(rawPortSetHandshake(h, 1), 1);
  EXPECT_EQ(rawPortSetHandshake(h, 0), 1);
  uint32_t errors = 0xFF;
  EXPECT_EQ(rawPortClearErrors(h, &errors), 1);
  EXPECT_EQ(errors, 0u);

  // Exclusive: neither a second raw open nor a channel gets the port.
  EXPECT_EQ(rawPortOpen(4, 9600), IO4710_NO_CHANNEL);
  EXPECT_EQ(comGetLastOpenError(), 5);
  EXPECT_EQ(comOpenDevice(4, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr), IO4710_NO_CHANNEL);
  EXPECT_EQ(rawPortClose(h), 1);
  EXPECT_EQ(rawPortWrite(h, query, 1), -1);
  const io_handle_t again = rawPortOpen(4, 9600);
  EXPECT_NE(again, IO4710_NO_CHANNEL);
  rawPortClose(again);
}

TEST_F(RawPort, RefusesWhatIsNotARawPort) {
  PtyPeer peer(5);
  struct Case {
    int32_t port;
    uint32_t speed;
  } refused[] = {{0, 9600}, {31, 9600}, {21, 9600}, {5, 0}};  // COM21 is disabled at start
  for (const Case& c : refused) {
    SCOPED_TRACE(c.port);
    errClear();
    EXPECT_EQ(rawPortOpen(c.port, c.speed), IO4710_NO_CHANNEL);
    EXPECT_EQ(errGetLastError(), ErrBadParameter);
  }
  // A channel's port is not handed out through the raw calls.
  const io_handle_t channel = comOpenDevice(5, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(channel, IO4710_NO_CHANNEL);
  uint8_t b[1];
  EXPECT_EQ(rawPortRead(channel, b, 1, 10), -1);
  EXPECT_EQ(rawPortWrite(channel, b, 1), -1);
  EXPECT_EQ(rawPortPurge(channel), 0);
  EXPECT_EQ(rawPortSetHandshake(channel, 1), 0);
  EXPECT_EQ(rawPortClose(channel), 0);
  EXPECT_EQ(comGetPortNumber(channel), 5);
  comCloseDevice(channel);
}

}  // namespace
