#include <gtest/gtest.h>

#include <unistd.h>

#include "control/control_commands.h"
#include "control/control_server.h"
#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

bool ok(const std::string& reply) { return reply.size() >= 3 && reply.substr(reply.size() - 3) == "ok\n"; }

TEST(Control, FaultsAndSettingsChangeARunningLine) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "fault 1 1 silence always")));
  EXPECT_TRUE(h.exchange(c, 1, 8).empty());
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "clear 1 0x01")));
  EXPECT_TRUE(ok(runControlCommand(h.sim(), "set 1 1 variant=0x18")));
  const auto a = parseAnswer(h.exchange(c, 1, 8));
  ASSERT_TRUE(a.valid);
  EXPECT_EQ(a.data[2], 0x18);
  const std::string log = runControlCommand(h.sim(), "log 5");
  EXPECT_TRUE(ok(log));
  EXPECT_NE(log.find("cmd   8"), std::string::npos) << log;
}

TEST(Control, MistakesAreReportedNotApplied) {
  Harness h("[transducer]\naddress = 1\n");
  for (const char* bad : {"fault 1 9 silence", "fault 2 1 silence", "fault 1 1 melt", "set 1 1 colour=red",
                          "set 1 1 variant", "frobnicate", "wire 1 maybe"}) {
    const std::string reply = runControlCommand(h.sim(), bad);
    EXPECT_NE(reply.find("error: "), std::string::npos) << bad;
    EXPECT_FALSE(ok(reply)) << bad;
  }
  h.line().withDevice(1, [](Device& d) { EXPECT_TRUE(d.faults().list().empty()); });
}

TEST(Control, SocketCarriesCommandsAndReplies) {
  Harness h("[transducer]\naddress = 1\n");
  const std::string path = ::testing::TempDir() + "morvell-sim-control-" + std::to_string(::getpid());
  ControlServer server(h.sim(), path);
  const std::string reply = sendControlCommands(path, "fault 1 1 stall once ms=10\nlines\n");
  EXPECT_NE(reply.find(h.line().path()), std::string::npos) << reply;
  EXPECT_NE(reply.find("fault stall once"), std::string::npos) << reply;
  EXPECT_TRUE(ok(reply));
}

}  // namespace
}  // namespace morvell::sim::test
