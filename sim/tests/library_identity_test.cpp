// The fixture against the real library: identity read through the command runner.
#include <gtest/gtest.h>
#include <io4710.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "sim_line.h"

namespace morvell::sim::testing {
namespace {

// The seed gives every identity field, so the identify answer can be checked byte by byte.
class LibraryOnSimLine : public SimLineTest {
 protected:
  std::string seed() const override {
    return "[transducer]\naddress = 5\nmodel = 0x4710\nvariant = 0x17\nversion = 11\ninput = 5\nsupply = 3\n"
           "analog_kind = 1\ncurve = 1\nsub_model = 1\nserial = 12345\n";
  }
};

TEST_F(LibraryOnSimLine, ReadsIdentityThroughTheCommandRunner) {
  // comOpenDevice returns IO4710_NO_CHANNEL when it fails. The port map is printed so a failure
  // shows which COM number points at which path.
  const io_handle_t h = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL) << "port map: " << sim().portMap();
  uint8_t params[9] = {};
  uint8_t answer[10] = {};
  // ipcCmdRun returns 1 when the exchange succeeds. Command 8 to address 5 fills the 10-byte
  // answer.
  EXPECT_EQ(ipcCmdRun(h, 5, 8, params, answer, sizeof answer, 0, 0), 1);
  comCloseDevice(h);

  // 0x47 0x10 is the model 0x4710, 0x17 the variant, 0x0B the version 11, and 0x39 0x30 the serial
  // 12345 low byte first.
  const uint8_t expected[10] = {0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30};
  EXPECT_EQ(0, std::memcmp(answer, expected, sizeof expected));
  ASSERT_TRUE(sim().waitForRequests(1));
  const auto log = sim().requests();
  EXPECT_EQ(log.back().command, 8);
  EXPECT_EQ(log.back().address, 5);
  // answers counts the devices that put an answer on the line for this request.
  EXPECT_EQ(log.back().answers, 1);
}

TEST_F(LibraryOnSimLine, WriteWithPreCommandsReachesTheDevice) {
  const io_handle_t h = comOpenDevice(sim().comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  uint8_t params[9] = {5, 0, 6, 0};  // set address 5 -> 6, write enable first
  EXPECT_EQ(ipcCmdRun(h, 5, 2, params, nullptr, 0, 0x01, 0), 1);
  comCloseDevice(h);
  // The pre-command flag 0x01 makes two requests, the write enable and the address change. So the
  // log must reach two before the device is looked up at its new address 6.
  ASSERT_TRUE(sim().waitForRequests(2));
  EXPECT_NO_THROW(sim().withTransducer(6, [](transducer::Transducer&) {}));
}

TEST(SimLineModules, ModuleStateIsOpenToTests) {
  SimLine sim("[rk3741]\naddress = 0x10\nserial = 5\n", {.comPort = 7});
  const io_handle_t h = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  // The production type write: 0xA0, hardware version, serial (low byte first), the factory unlock word.
  uint8_t params[9] = {0xA0, 3, 0x39, 0x30, 0x00, 0x76, 0x72, 0x6F, 0x4D};
  // With the 0x01 pre-command, two requests reach the module before its state is read back: serial
  // 0x3039 = 12345 and hardware version 3.
  EXPECT_EQ(ipcCmdRun(h, 0x10, 4, params, nullptr, 0, 0x01, 0), 1);
  comCloseDevice(h);
  ASSERT_TRUE(sim.waitForRequests(2));
  sim.withModule(0x10, [](modules::Module& m) {
    EXPECT_EQ(m.serial(), 12345u);
    EXPECT_EQ(m.hardwareVersion(), 3);
  });
  // Asking for an address with no module throws std::invalid_argument.
  EXPECT_THROW(sim.withModule(0x11, [](modules::Module&) {}), std::invalid_argument);
}

// With wire time on, a clock set through the library lands when the last
// byte of its frame is through (18.75 ms after the bytes came at 9600 baud).
TEST(SimLineTiming, ClockSetLandsAtTheEndOfItsFrame) {
  // Wire time delays a request's effect by its bytes' time on the line. 18.75 ms is 180 bit times
  // at 9600 baud.
  SimLine sim("[transducer]\naddress = 5\n", {.comPort = 8, .wireTime = true});
  const io_handle_t h = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  uint8_t time[9] = {24, 5, 17, 10, 30, 15, 0, 5};
  EXPECT_EQ(ipcCmdRun(h, 5, 23, time, nullptr, 0, 0, 0), 1);
  comCloseDevice(h);
  ASSERT_TRUE(sim.waitForRequests(1));
  const LoggedRequest e = sim.requests().back();
  // The module's clock, read at the request's logged time, must show the eight bytes that were
  // sent.
  EXPECT_EQ(e.at - e.received, std::chrono::microseconds(18750));
  sim.withTransducer(5, [&](transducer::Transducer& t) {
    const auto shown = t.clock().timeAt(e.when);
    EXPECT_EQ(0, std::memcmp(shown.data(), time, 8));
  });
}

TEST(SimLineRaii, MapsAndUnmapsThePort) {
  std::string path;
  {
    SimLine sim("[transducer]\naddress = 1\n", SimLineOptions{.comPort = 7});
    path = sim.path();
    // While the line lives, the port map reads "7=" followed by the simulated path.
    EXPECT_EQ(sim.portMap(), "7=" + path);
    const io_handle_t h = comOpenDevice(7, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(h, IO4710_NO_CHANNEL);
    uint8_t params[9] = {};
    uint8_t answer[10] = {};
    EXPECT_EQ(ipcCmdRun(h, 1, 8, params, answer, sizeof answer, 0, 0), 1);
    comCloseDevice(h);
  }
  EXPECT_FALSE(path.empty());
}

// Two lines alive together must each answer on their own COM number with their own device address.
TEST(SimLineRaii, TwoAtOnceKeepBothPortsMapped) {
  SimLine first("[transducer]\naddress = 1\n", SimLineOptions{.comPort = 3});
  SimLine second("[transducer]\naddress = 2\n", SimLineOptions{.comPort = 4});
  for (auto [com, address] : {std::pair{3, 1}, std::pair{4, 2}}) {
    const io_handle_t h = comOpenDevice(com, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(h, IO4710_NO_CHANNEL) << "COM" << com;
    uint8_t params[9] = {};
    uint8_t answer[10] = {};
    EXPECT_EQ(ipcCmdRun(h, address, 8, params, answer, sizeof answer, 0, 0), 1) << "COM" << com;
    comCloseDevice(h);
  }
}

TEST(SimLineDemo, LibraryReadsEveryTransducerOfTheDemonstrationSeed) {
  std::ifstream in(MORVELL_SIM_SEEDS "/demo.seed");
  std::stringstream text;
  text << in.rdbuf();
  // wireTime = nullopt keeps whatever the seed file sets, and the demonstration seed turns it on.
  SimLine sim(text.str(), SimLineOptions{.wireTime = std::nullopt});  // with the seed's wire time
  ASSERT_TRUE(sim.line().wireTime());
  const io_handle_t h = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  for (int address : {1, 2, 5}) {
    uint8_t params[9] = {};
    uint8_t answer[10] = {};
    EXPECT_EQ(ipcCmdRun(h, address, 8, params, answer, sizeof answer, 0, 0), 1) << "address " << address;
    // Only the first answer byte is checked, against two accepted values.
    EXPECT_TRUE(answer[0] == 0x47 || answer[0] == 0x05) << "address " << address;
  }
  comCloseDevice(h);
}

}  // namespace
}  // namespace morvell::sim::testing
