// Channels on real serial ports: pseudo-terminals mapped to COM numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "channel_table.h"
#include "commands.h"
#include "fake_line.h"
#include "io4710.h"
#include "settings.h"

using namespace io4710;
using namespace io4710::testing;

// Settings are reset before and after each test, and every handle kept by open() is closed at
// teardown.
class SerialChannels : public ::testing::Test {
 protected:
  void SetUp() override { resetSettings(); }
  void TearDown() override {
    for (int32_t h : opened) comCloseDevice(h);
    resetSettings();
  }
  // Defaults are canal 1, RTS mode 3 and an empty network name; only a handle other than -1 is
  // kept for teardown.
  int32_t open(int32_t port, uint32_t speed = 9600, int32_t canal = 1, int32_t rts = 3) {
    const int32_t h = comOpenDevice(port, speed, canal, rts, "");
    if (h != -1) opened.push_back(h);
    return h;
  }
  std::vector<int32_t> opened;
};

TEST_F(SerialChannels, OpenFillsTheEntry) {
  PtyPeer peer(3);
  const int32_t h = open(3, 19200, 2, 1);
  ASSERT_NE(h, -1);
  EXPECT_EQ(portGetCount(), 1);
  EXPECT_EQ(comGetIndex(h), 1);
  EXPECT_EQ(comGetPortNumber(h), 3);
  // The peer's pseudo-terminal stands in for COM3, yet the channel reports the COM3 name, not the
  // pseudo-terminal path.
  EXPECT_STREQ(comGetPortName(h), "\\\\.\\COM3");
  EXPECT_STREQ(comGetNameEvent(h), "");
  EXPECT_EQ(comGetCanalMode(h), 2);
  EXPECT_EQ(comGetRadioModem(h), 1);
  EXPECT_EQ(comGetModeRTS(h), 1);
  // With canal mode 2 and RTS mode 1 the entry reports radio modem 1 and a DCD wait of 1500 ms.
  EXPECT_EQ(comGetWaitDCD(h), 1500);
  EXPECT_EQ(comGetRetryRead(h), 0);
  EXPECT_EQ(comGetSpeed(h), 19200u);
  const ChannelRef c = findChannel(h);
  // A 16-byte read at 19200 baud on this channel waits 840 ms.
  EXPECT_EQ(c.transport->readTimeoutMs(16), 840);
  EXPECT_EQ(c.transport->writeTimeoutMs(), 5000);  // radio modem
  uint8_t status[2] = {0xAA, 0xAA};
  EXPECT_EQ(comGetModemStatus(h, status), 1);
}

TEST_F(SerialChannels, SamePortTwiceSharesOneEntryUntilOneClose) {
  PtyPeer peer(2);
  const int32_t a = open(2);
  const int32_t b = comOpenDevice(2, 4800, 3, 2, "");
  // A second open of COM2 returns the first handle, even with other speed, canal and RTS
  // arguments, and counts a second client.
  EXPECT_EQ(a, b);
  EXPECT_EQ(comGetClientCount(a), 2);
  // One close removes the entry though two clients had it; the second close finds nothing and
  // returns 0.
  EXPECT_EQ(comCloseDevice(a), 1);
  EXPECT_EQ(portGetCount(), 0);
  EXPECT_EQ(comGetClientCount(b), 0);
  EXPECT_EQ(comCloseDevice(b), 0);
  // Both handles are closed now, so teardown must not close them again.
  opened.clear();
  // A new channel on the same port gets a new handle: the old one stays dead.
  const int32_t c = open(2);
  EXPECT_NE(c, a);
  // The old handle has index 0 and no statistics.
  EXPECT_EQ(comGetIndex(a), 0);
  EXPECT_EQ(comGetStatIO(a), nullptr);
}

TEST_F(SerialChannels, PortHeldElsewhereIsBusy) {
  PtyPeer peer(4);
  ASSERT_NE(open(4), -1);
  // A raw open of a port a channel already holds fails with open error 5.
  EXPECT_EQ(__comOpenDevice(4, 1), -1);
  EXPECT_EQ(comGetLastOpenError(), 5);
  mapPorts("4=/dev/no-such-port");
  EXPECT_EQ(open(5), -1);
  EXPECT_EQ(comGetLastOpenError(), 2);
}

// A mapped path that is no character device is no port: a file or a
// directory is refused before anything opens it for writing.
TEST_F(SerialChannels, AMappedPathThatIsNoDeviceIsRefused) {
  // mkdtemp makes a new directory, so the file path is fresh on every run.
  char dir[] = "/tmp/morvell-map-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/ttyFILE";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("keep", f);
  std::fclose(f);
  for (const std::string& path : {file, std::string(dir)}) {
    SCOPED_TRACE(path);
    mapPorts("6=" + path);
    // A regular file and a directory both fail with open error 2.
    EXPECT_EQ(open(6), -1);
    EXPECT_EQ(comGetLastOpenError(), 2);
  }
  std::remove(file.c_str());
  ::rmdir(dir);
}

// A network channel keeps the caller's number; 0 marks a free entry, so a
// channel numbered 0 could never be used or closed: it is refused.
TEST_F(SerialChannels, ANetworkChannelNumberedZeroIsRefused) {
  EXPECT_EQ(comOpenDevice(0, 9600, IO_CANAL_NETWORK, IO_RTS_OFF, "\\\\127.0.0.1\\pipe\\Morvell"), -1);
  EXPECT_EQ(portGetCount(), 0);
}

TEST_F(SerialChannels, PortEnableFlags) {
  PtyPeer peer(21);
  // At start COM21 is disabled and COM20 enabled; 0 and 31 lie outside COM1 to COM30.
  EXPECT_EQ(_IsComUsed(21), 0);
  EXPECT_EQ(_IsComUsed(20), 1);
  EXPECT_EQ(_IsComUsed(0), 0);
  EXPECT_EQ(_IsComUsed(31), 0);
  EXPECT_EQ(open(21), -1);
  uint8_t flags[30] = {};
  // One flag byte per port with COM1 at index 0, so index 20 enables COM21.
  flags[20] = 1;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  EXPECT_EQ(_IsComUsed(21), 1);
  EXPECT_NE(open(21), -1);
}

TEST_F(SerialChannels, ThirtyChannelsFillTheTable) {
  std::vector<std::unique_ptr<PtyPeer>> peers;
  std::string map;
  for (int port = 1; port <= 30; ++port) {
    peers.push_back(std::make_unique<PtyPeer>(port));
    map += std::to_string(port) + "=" + peers.back()->path() + ";";
  }
  // All thirty pseudo-terminals are mapped in one string of port=path pairs separated by ';', and
  // all thirty ports are enabled.
  mapPorts(map);
  uint8_t flags[30];
  std::fill(std::begin(flags), std::end(flags), 1);
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  int32_t free[30];
  // Before any open, comGetFree fills as many as asked for, 4.
  EXPECT_EQ(comGetFree(free, 4), 4);
  for (int port = 1; port <= 30; ++port) ASSERT_NE(open(port), -1) << port;
  EXPECT_EQ(portGetCount(), 30);
  EXPECT_EQ(comFindPortFree(), 0);  // our own channels are not free
  EXPECT_EQ(comGetFree(free, 30), 0);
  EXPECT_EQ(comOpenDevice(255, 0, 4, 0, "\\\\localhost\\pipe\\Morvell"), -1);  // no 31st entry
  // Closing COM2 and COM4 (opened[1] and opened[3]) frees those two ports: comGetFree lists them
  // in rising order and comFindPortFree gives the lowest.
  comCloseDevice(opened[1]);
  comCloseDevice(opened[3]);
  EXPECT_EQ(comGetFree(free, 4), 2);
  EXPECT_EQ(free[0], 2);
  EXPECT_EQ(free[1], 4);
  EXPECT_EQ(comFindPortFree(), 2);
}

TEST_F(SerialChannels, LineSettings) {
  PtyPeer peer(6);
  const int32_t h = open(6);
  ASSERT_NE(h, -1);
  // Speeds up to 512000 are accepted and read back unchanged.
  for (uint32_t speed : {1200u, 115200u, 256000u, 512000u}) {
    EXPECT_EQ(comSetSpeed(h, speed), 1);
    EXPECT_EQ(comGetSpeed(h), speed);
  }
  EXPECT_EQ(comSetSpeed2(h, 2400), 1);
  EXPECT_EQ(comGetSpeed(h), 2400u);
  // The call returns the previous constant: 200 before, then 1000.
  EXPECT_EQ(comSetTimeOutConstant(h, 1000), 200);
  // A 1-byte read at 2400 baud waits the constant plus 40 ms, so 1000 gives 1040.
  EXPECT_EQ(findChannel(h).transport->readTimeoutMs(1), 1040);
  EXPECT_EQ(comSetTimeOutConstant(h, 200), 1000);
  // Whatever a caller passes, the constant stays within 0 .. ten minutes.
  for (const auto& [asked, kept] : {std::pair{INT32_MAX, 600000}, std::pair{-5, 0}, std::pair{600001, 600000}}) {
    comSetTimeOutConstant(h, asked);
    EXPECT_EQ(findChannel(h).transport->readTimeoutMs(1), kept + 40) << asked;
  }
  // Even a byte count of SIZE_MAX gives a timeout above zero.
  EXPECT_GT(findChannel(h).transport->readTimeoutMs(SIZE_MAX), 0);
  comSetTimeOutConstant(h, 200);
  for (int mode : {1, 2, 3}) {
    EXPECT_EQ(comSetModeRTS(h, mode), 1);  // a pseudo-terminal has no modem lines: not an error
    EXPECT_EQ(comGetModeRTS(h), mode);
  }
  errClear();
  // RTS mode 4 is outside 1 to 3 and fails with error 6.
  EXPECT_EQ(comSetModeRTS(h, 4), 0);
  EXPECT_EQ(errGetLastError(), 6);
  // Canal mode 5 is refused, while 241 is accepted and read back.
  EXPECT_EQ(comSetCanalMode(h, 5), 0);
  EXPECT_EQ(comSetCanalMode(h, 241), 1);
  EXPECT_EQ(comGetCanalMode(h), 241);
  // A raw open fills no entry, yet its speed can be asked.
  PtyPeer other(8);
  // A raw open fills no entry (index 0) yet has a speed, and comCloseDevice closes it with 1.
  const int32_t raw = __comOpenDevice(8, 1);
  ASSERT_NE(raw, -1);
  EXPECT_EQ(comGetIndex(raw), 0);
  EXPECT_NE(comGetSpeed(raw), 0u);
  EXPECT_EQ(comCloseDevice(raw), 1);
}

TEST_F(SerialChannels, InvalidRtsModeOpensNothing) {
  PtyPeer peer(9);
  errClear();
  // RTS mode 7 fails the open with error 6 and leaves the table empty.
  EXPECT_EQ(open(9, 9600, 1, 7), -1);
  EXPECT_EQ(errGetLastError(), 6);
  EXPECT_EQ(portGetCount(), 0);
}

TEST_F(SerialChannels, ExchangeWithADeviceOnTheLine) {
  PtyPeer peer(1);
  const int32_t h = open(1);
  ASSERT_NE(h, -1);
  const Bytes identity = {0x47, 0x10, 0x05, 0x35, 0x08, 0x12, 0x00, 0x00, 0x34, 0x12};
  // The device thread answers one request, and only command 8 to address 0x21, with the ten
  // identity bytes.
  std::thread device([&] {
    Bytes request;
    if (!peer.readRequest(request)) return;
    if (request == makeRequest(0x21, 8)) peer.write(makeResponse(0x21, identity));
  });
  uint8_t out[10] = {};
  EXPECT_EQ(ipcCmdRun(h, 0x21, 8, nullptr, out, 10, 0, 0), 1);
  device.join();
  EXPECT_EQ(Bytes(out, out + 10), identity);
  const uint32_t* stats = comGetStatIO(h);
  // 18 bytes went out, the length of one request (two take 36 below).
  EXPECT_EQ(stats[0], 18u);
  EXPECT_EQ(stats[2], 1u);
  EXPECT_EQ(stats[3], 1u);
  EXPECT_EQ(stats[5], 1u);
  // Nobody answers: the start is not found within the read timeout.
  EXPECT_EQ(ipcCmdRun(h, 0x22, 8, nullptr, out, 10, 0, 0), 0);
  // The device thread has ended, so 0x22 gets no answer: error 1, and slot 20 counts it.
  EXPECT_EQ(errGetLastError(), 1);
  EXPECT_EQ(stats[20], 1u);
  Bytes unanswered;
  // The unanswered request is taken off the peer so that the text below is read alone.
  ASSERT_TRUE(peer.readRequest(unanswered));
  // Unframed text goes out as it is.
  EXPECT_EQ(mdOutStringCR(h, "AT", nullptr), 1);
  Bytes text;
  ASSERT_TRUE(peer.readBytes(text, 3));
  EXPECT_EQ(text, (Bytes{'A', 'T', '\r'}));
}

TEST_F(SerialChannels, AnswerArrivingInPiecesIsAssembled) {
  PtyPeer peer(1);
  const int32_t h = open(1);
  ASSERT_NE(h, -1);
  Bytes data(25);
  // Data 0, 3, 6 up to 72 makes a misplaced byte visible.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(3 * i);
  std::thread device([&] {
    Bytes request;
    if (!peer.readRequest(request)) return;
    const Bytes response = makeResponse(0x07, data);
    for (size_t at = 0; at < response.size(); at += 5) {  // as a slow line delivers it
      peer.write(Bytes(response.begin() + at, response.begin() + std::min(at + 5, response.size())));
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  uint8_t out[25] = {};
  EXPECT_EQ(ipcCmdRun(h, 0x07, 7, nullptr, out, 25, 0, 0), 1);
  device.join();
  EXPECT_EQ(Bytes(out, out + 25), data);
}

TEST_F(SerialChannels, RequestWithoutPauseIsNotDiscardedByTheNext) {
  PtyPeer peer(1);
  const int32_t h = open(1);
  ASSERT_NE(h, -1);
  io4710::RunOptions immediate;
  // A per-call pause of 0 lets command 23 return at once, with command 22 written straight after.
  immediate.requestPauseMs = 0;
  ASSERT_EQ(io4710::cmdRun(h, 0xFF, 23, nullptr, nullptr, 0, 0, 0, &immediate), 1);  // the clock, at once
  ASSERT_EQ(ipcCmdRun(h, 0xFF, 22, nullptr, nullptr, 0, 0, 0), 1);                    // and straight after it
  Bytes both;
  // Two 18-byte requests, each whole and in order.
  ASSERT_TRUE(peer.readBytes(both, 36));
  EXPECT_EQ(Bytes(both.begin(), both.begin() + 18), makeRequest(0xFF, 23));
  EXPECT_EQ(Bytes(both.begin() + 18, both.end()), makeRequest(0xFF, 22));
}
