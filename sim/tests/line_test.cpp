/*
 * Drives a simulated line through a raw client and checks the transport rules its devices keep.
 * Each test builds a Harness from seed text. The Harness's exchange sends one request, waits until
 * the line has logged it and reads what came back, so checks run on the request log as well as on
 * the parsed answers. The cases cover identity answers, answering only at the device's own speed,
 * garbled broadcast overlaps, address filtering and CRC rejection, address and speed changes,
 * paced answers, reopening the port and the exclusive flag.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <thread>

#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

// Command numbers as the tests send them. The address and speed changes are each preceded by a
// write enable carrying 0xA5.
constexpr uint8_t kIdentify = 8, kReadAddress = 3, kSetAddress = 2, kSetSpeed = 21, kWriteEnable = 1;

TEST(Line, IdentifyAnswersWithTheIdentityOfTheSeed) {
  Harness h(R"(
[transducer]
address = 5
model = 0x4710
variant = 0x17
version = 11
input = 5
supply = 3
analog_kind = 1
curve = 1
sub_model = 1
serial = 12345
)");
  auto c = h.client();
  const auto a = parseAnswer(h.exchange(c, 5, kIdentify));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.address, 5);
  // The header reports length 14 for this answer, and the data holds the 10 identity bytes.
  EXPECT_EQ(a.length, 14);
  EXPECT_EQ(a.data, (Bytes{0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30}));
}

// device is the seed's speed, client the raw client's, and answers whether a valid answer is
// expected.
struct SpeedCase {
  uint32_t device, client;
  bool answers;
};

class LineSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The log records the client's speed for every request, even one the device ignores, and a
// mismatch must leave the line silent.
TEST_P(LineSpeed, DeviceAnswersOnlyAtItsOwnSpeed) {
  const auto p = GetParam();
  Harness h("[transducer]\naddress = 1\nspeed = " + std::to_string(p.device) + "\n");
  auto c = h.client(p.client);
  const Bytes back = h.exchange(c, 1, kIdentify);
  EXPECT_EQ(h.lastRequest().speed, p.client);
  EXPECT_EQ(parseAnswer(back).valid, p.answers);
  if (!p.answers) {
    EXPECT_TRUE(back.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, LineSpeed,
                         ::testing::Values(SpeedCase{9600, 9600, true}, SpeedCase{9600, 19200, false},
                                           SpeedCase{115200, 9600, false}, SpeedCase{1200, 1200, true},
                                           SpeedCase{256000, 256000, true}, SpeedCase{512000, 512000, true},
                                           SpeedCase{512000, 256000, false}));

struct BroadcastCase {
  const char* seed;
  int answers;
};

class Broadcast : public ::testing::TestWithParam<BroadcastCase> {};

// answers is how many devices replied to the broadcast identify. With more than one, the
// overlapping replies must not parse as valid, although something still arrives.
TEST_P(Broadcast, SeveralAnswersAtOnceAreGarbled) {
  const auto p = GetParam();
  Harness h(p.seed);
  auto c = h.client();
  const Bytes back = h.exchange(c, kBroadcastAddress, kIdentify);
  EXPECT_EQ(h.lastRequest().answers, p.answers);
  EXPECT_FALSE(back.empty());  // something is on the line either way
  EXPECT_EQ(parseAnswer(back).valid, p.answers == 1);
}

// A device at 19200 does not hear the 9600 broadcast, so two devices yield one answer there, while
// three devices at the client's speed yield three.
INSTANTIATE_TEST_SUITE_P(
    Devices, Broadcast,
    ::testing::Values(BroadcastCase{"[transducer]\naddress = 1\n", 1},
                      BroadcastCase{"[transducer]\naddress = 1\n[transducer]\naddress = 2\n", 2},
                      // identical devices but for the address: the overlap must still not pass
                      BroadcastCase{"[transducer]\naddress = 1\n[transducer]\naddress = 3\n", 2},
                      BroadcastCase{"[transducer]\naddress = 1\n[transducer]\naddress = 2\nspeed = 19200\n", 1},
                      BroadcastCase{"[transducer]\naddress = 1\n[transducer]\naddress = 2\n[transducer]\n"
                                    "address = 5\nvariant = 0x18\n",
                                    3}));

TEST(Line, RequestsForOtherAddressesAndFramesWithBadCrcAreIgnored) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // A request for address 9 reaches no device: heardBy is 0, and exchange returns from its
  // zero-length quiet wait.
  EXPECT_TRUE(h.exchange(c, 9, kIdentify).empty());
  EXPECT_EQ(h.lastRequest().heardBy, 0);

  Request r;
  r.address = 1;
  r.command = kIdentify;
  auto frame = encodeRequest(r);
  // Flipping a bit at index 17 spoils the frame's check, so the line rejects it without logging
  // it. That is why the next exchange's wait for one more log entry matches the good request.
  frame[17] ^= 1;
  c.sendBytes(Bytes(frame.begin(), frame.end()));
  // The next good request is the only one the line serves after the bad one.
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid);
  // The log holds the address-9 request and the good identify, and one rejected frame is counted.
  EXPECT_EQ(h.line().log().size(), 2u);
  EXPECT_EQ(h.line().rejectedFrames(), 1u);
}

TEST(Line, ReadAddressByBroadcastGivesTheDevicesAddressInTheHeader) {
  Harness h("[transducer]\naddress = 0x2A\n");
  auto c = h.client();
  // Even to a broadcast, read-address answers with the device's own address, 0x2A, in the header.
  const auto a = parseAnswer(h.exchange(c, kBroadcastAddress, kReadAddress));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.address, 0x2A);
  EXPECT_EQ(a.data.size(), 10u);
}

TEST(Line, SetAddressMovesTheDevice) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  // Parameters 1, 0, 7, 0 move address 1 to 7, and address 1 then stays silent.
  h.exchange(c, 1, kSetAddress, params({1, 0, 7, 0}));
  EXPECT_TRUE(h.exchange(c, 1, kIdentify).empty());
  EXPECT_EQ(parseAnswer(h.exchange(c, 7, kIdentify)).address, 7);
}

TEST(Line, LineSpeedCommandSwitchesAfterTheRequest) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client(9600);
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kSetSpeed, params({0x13, 1}));  // 115200
  // After the switch, the device ignores 9600 requests until the client also moves to 115200. Its
  // speed flag then reads 1.
  EXPECT_TRUE(h.exchange(c, 1, kIdentify).empty());
  c.setSpeed(115200);
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid);
  h.line().with<transducer::Transducer>(1, [](transducer::Transducer& t) { EXPECT_EQ(t.speedFlag(), 1); });
}

TEST(Line, PacedAnswersArriveWhole) {
  // With wire time on and a 1 ms turnaround, the 180-byte answer to command 7 is paced onto the
  // line yet must still be read whole.
  Harness h("[line 1]\nwire_time = on\n[transducer]\naddress = 1\nspeed = 115200\nturnaround_ms = 1\n");
  ASSERT_TRUE(h.line().wireTime());
  auto c = h.client(115200);
  const auto a = parseAnswer(h.exchange(c, 1, 7, u32Params(0xFEFFF)));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data.size(), 180u);  // variant 0x17 version 23: 4-byte stamp, 24-bit sums
}

TEST(Line, SurvivesClientsClosingAndReopeningThePort) {
  Harness h("[transducer]\naddress = 1\n");
  // Each round makes a new RawClient, opening and closing the port again.
  for (int i = 0; i < 3; ++i) {
    auto c = h.client();
    EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid) << "round " << i;
  }
}

// One client sets TIOCEXCL and closes, and the line must then clear the flag. If the probe cannot
// open, the flag is still set and the process has no privilege to bypass it, so the test is
// skipped.
TEST(Line, ExclusiveOpenEndsWithTheClient) {
  Harness h("[transducer]\naddress = 1\n");
  {
    UniqueFd fd(::open(h.line().path().c_str(), O_RDWR | O_NOCTTY));
    ASSERT_TRUE(fd);
    ASSERT_EQ(::ioctl(fd.get(), TIOCEXCL), 0);
  }
  UniqueFd probe(::open(h.line().path().c_str(), O_RDWR | O_NOCTTY));
  if (!probe) GTEST_SKIP() << "cannot open an exclusive port here (not privileged)";
  // The line lifts the flag when it sees the close; wait for that, bounded.
  int exclusive = 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls every 5 ms for up to 5 s; a flag still on at the deadline fails the test.
  while (std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(::ioctl(probe.get(), TIOCGEXCL, &exclusive), 0);
    if (!exclusive) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(exclusive, 0);
}

}  // namespace
}  // namespace morvell::sim::test
