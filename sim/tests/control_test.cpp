/*
 * Tests the control interface. Text commands go through runControlCommand directly, or through a
 * ControlServer socket with sendControlCommands. Successful replies end in "ok\n", and failures
 * carry "error: " and leave the line unchanged. The save test writes a seed, loads it into a
 * second Harness and compares the written seeds. The remaining tests check how a socket path is
 * treated when it already holds a regular file, a live server or a socket left behind.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "control/control_commands.h"
#include "control/control_server.h"
#include "devices/transducer/transducer.h"
#include "harness.h"
#include "seed/seed_writer.h"

namespace morvell::sim::test {
namespace {

// Success is judged only by the final "ok\n"; a reply shorter than three characters is a failure.
bool ok(const std::string& reply) { return reply.size() >= 3 && reply.substr(reply.size() - 3) == "ok\n"; }

TEST(Control, FaultsAndSettingsChangeARunningLine) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // The arguments are line, then device address, then fault kind and mode; silence leaves command
  // 8 unanswered, and clear removes the fault again.
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "fault 1 1 silence always")));
  EXPECT_TRUE(h.exchange(c, 1, 8).empty());
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "clear 1 0x01")));
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "set 1 1 variant=0x18")));
  const auto a = parseAnswer(h.exchange(c, 1, 8));
  ASSERT_TRUE(a.valid);
  // Byte 2 of the command 8 answer carries the variant just set.
  EXPECT_EQ(a.data[2], 0x18);
  const std::string log = runControlCommand(h.sim(), "log 5");
  EXPECT_TRUE(ok(log));
  EXPECT_NE(log.find("cmd   8"), std::string::npos) << log;
}

TEST(Control, MistakesAreReportedNotApplied) {
  Harness h("[transducer]\naddress = 1\n");
  // An absent device, an absent line, an unknown fault kind, an unknown key, a key with no value,
  // an unknown command and a bad wire argument must each be reported.
  for (const char* bad : {"fault 1 9 silence", "fault 2 1 silence", "fault 1 1 melt", "set 1 1 colour=red",
                          "set 1 1 variant", "frobnicate", "wire 1 maybe"}) {
    const std::string reply = runControlCommand(h.sim(), bad);
    EXPECT_NE(reply.find("error: "), std::string::npos) << bad;
    EXPECT_FALSE(ok(reply)) << bad;
  }
  // None of the bad commands may leave a fault on device 1.
  h.line().withDevice(1, [](Device& d) { EXPECT_TRUE(d.faults().list().empty()); });
}

TEST(Control, SocketCarriesCommandsAndReplies) {
  Harness h("[transducer]\naddress = 1\n");
  // The process id in the path keeps concurrent test processes off each other's sockets.
  const std::string path = ::testing::TempDir() + "morvell-sim-control-" + std::to_string(::getpid());
  ControlServer server(h.sim(), path);
  // Two newline-separated commands share one connection, and the reply carries the output of both.
  const std::string reply = sendControlCommands(path, "fault 1 1 stall once ms=10\nlines\n");
  EXPECT_NE(reply.find(h.line().path()), std::string::npos) << reply;
  EXPECT_NE(reply.find("fault stall once"), std::string::npos) << reply;
  EXPECT_TRUE(ok(reply));
}

// Drops every line starting with energy_wh, so the seed comparison leaves energy values out.
std::string withoutEnergy(const std::string& seed) {
  std::istringstream in(seed);
  std::string out, line;
  while (std::getline(in, line))
    if (line.rfind("energy_wh", 0) != 0) out += line + "\n";
  return out;
}

TEST(Control, SaveWritesASeedThatRestoresTheState) {
  Harness h(
      "[firmware]\nwrite_enable = 0x5A\n[line 1]\nspeed = 19200\n"
      "[transducer]\naddress = 3\nvariant = 0x18\nload = 0\nclock_offset = 3600\nclock_ppm = 20\n"
      "archive4_shape = 16,8\narchive4_fill = 11\narchive9_fill = 4\nfault = crc-end cmd=31 after=2 times=3\n"
      "[rk3741]\naddress = 0x10\nserial = 77\noutputs = 5\nhold_times = 01 02 03 04 05 06 07 08\n"
      "[speed-refusing-transducer]\naddress = 4\nrefuse_speed = 38400\n");
  auto c = h.client();
  h.exchange(c, 3, 1, params({0x5A}));
  // The configuration written here is checked after reload, where byte 8 must be 8.
  h.exchange(c, 3, 43, params({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(ok(runControlCommand(h.sim(), "set 1 3 tariff_zones=1,2,3,4,5,6,7,8,9,10,11,-12")));
  const std::string file = ::testing::TempDir() + "morvell-sim-save-" + std::to_string(::getpid()) + ".seed";
  ASSERT_TRUE(ok(runControlCommand(h.sim(), "save " + file)));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  Harness again(text.str());
  // A seed saved to a file and reloaded must write the same seed text again, energy lines aside.
  EXPECT_EQ(withoutEnergy(writeSeed(again.sim())), withoutEnergy(writeSeed(h.sim())));
  EXPECT_NE(text.str().find("[speed-refusing-transducer]"), std::string::npos);
  EXPECT_NE(text.str().find("refuse_speed = 38400"), std::string::npos);
  again.line().with<transducer::Transducer>(3, [](transducer::Transducer& t) {
    EXPECT_EQ(t.config()[8], 8);
    // Archive 4, seeded with shape 16,8 and fill 11, must come back as 3 written and wrapped.
    EXPECT_EQ(t.archives().find(4)->written(), 3);
    EXPECT_TRUE(t.archives().find(4)->wrapped());
    EXPECT_EQ(t.faults().list().size(), 1u);
  });
  // Removes the temporary seed file.
  std::remove(file.c_str());
}

TEST(Control, ShowListsIdentityClockAndJournals) {
  Harness h("[transducer]\naddress = 1\narchive9_fill = 4\n[rk3741]\naddress = 0x10\n");
  const std::string reply = runControlCommand(h.sim(), "show 1 1");
  ASSERT_TRUE(ok(reply)) << reply;
  // With archive9_fill = 4, the journals line lists archive 9 as 9=4/62.
  for (const char* part : {"identity: ", "clock: ", "config: ", "setpoints: ", "journals:", " 9=4/62"})
    EXPECT_NE(reply.find(part), std::string::npos) << part << "\n" << reply;
  EXPECT_NE(runControlCommand(h.sim(), "show 1 0x10").find("identity: 37 41"), std::string::npos);
  // Showing an address that holds no device fails.
  EXPECT_FALSE(ok(runControlCommand(h.sim(), "show 1 9")));
}

TEST(Control, SocketPathHoldingSomethingElseIsRefusedAndKept) {
  Harness h("[transducer]\naddress = 1\n");
  const std::string path = ::testing::TempDir() + "morvell-sim-notasocket-" + std::to_string(::getpid());
  { std::ofstream(path) << "precious\n"; }
  EXPECT_THROW(ControlServer(h.sim(), path), std::system_error);
  std::ifstream in(path);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "precious");
  std::remove(path.c_str());
}

TEST(Control, ALiveSocketIsRefusedAStaleOneReplaced) {
  Harness h("[transducer]\naddress = 1\n");
  const std::string path = ::testing::TempDir() + "morvell-sim-stale-" + std::to_string(::getpid());
  {
    // While the first server listens, a second one on the same path throws; leaving the block
    // closes the first.
    ControlServer first(h.sim(), path);
    EXPECT_THROW(ControlServer(h.sim(), path), std::system_error);
  }
  // A socket left behind by a process that is gone.
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // Binding creates the socket file and closing leaves it with no listener, so the next server
  // replaces it.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  ::close(fd);
  ControlServer second(h.sim(), path);
  EXPECT_TRUE(ok(sendControlCommands(path, "lines\n")));
}

}  // namespace
}  // namespace morvell::sim::test
