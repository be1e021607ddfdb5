// morvell-lined as a child process serving two simulated lines: the command
// line through it, refused peers, the client cap and the idle time-out, a
// reload with a changed allow-list while a client reads, a stop in the
// middle of an exchange, and a configuration with mistakes.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "cliprocess.h"
#include "linedprocess.h"
#include "pipe_block.h"
#include "sim_line.h"

namespace morvell::lined::testing {
namespace {

using cli::testing::CliRun;
using cli::testing::CliRunOptions;
using cli::testing::RunCliProgram;

// Line 1: two transducers, the one at 5 slow to finish its answers; line 2:
// one more. Their firmware takes another write-enable code than the library's.
constexpr const char* kSeed =
    "[firmware]\nwrite_enable = 0x5A\n"
    "[transducer]\nline = 1\naddress = 1\nserial = 111\nmoving = off\npassword0 = 4660\n"
    "[transducer]\nline = 1\naddress = 5\nserial = 555\nmoving = off\nfault = stall always ms=300\n"
    "[transducer]\nline = 2\naddress = 2\nserial = 222\nmoving = off\n";

// One identity request (command 8) on a raw connection; its result, or -1
// when the connection ended first.
int Identity(int fd, uint16_t address) {
  io4710::PipeBlock block;
  block.command = 8;
  block.address = address;
  block.dataCount = 10;
  uint8_t request[io4710::kPipeBlockSize + io4710::kPipeParamCount] = {};
  io4710::packPipeBlock(block, request);
  if (::send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) return -1;
  uint8_t reply[io4710::kPipeBlockSize + 10];
  if (::recv(fd, reply, io4710::kPipeBlockSize, MSG_WAITALL) != static_cast<ssize_t>(io4710::kPipeBlockSize)) return -1;
  const io4710::PipeBlock answer = io4710::unpackPipeBlock(reply);
  if (answer.result && ::recv(fd, reply + io4710::kPipeBlockSize, 10, MSG_WAITALL) != 10) return -1;
  return answer.result ? 1 : 0;
}

// True when the server closed the connection (no byte comes, the end does).
bool ClosedByServer(int fd) {
  uint8_t byte;
  return ::recv(fd, &byte, 1, 0) == 0;
}

class LinedOnSimulator : public sim::testing::SimLineTest {
 protected:
  std::string seed() const override { return kSeed; }

  void SetUp() override {
    SimLineTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("morvell-lined-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "KV");
    base_ = FreeBasePort();
    ASSERT_NE(base_, 0);
    std::ofstream(dir_ / "KV" / "Morvell.conf") << "[General]\nNetPort=" << base_ << "\n";
  }
  void TearDown() override {
    lined_.reset();
    std::filesystem::remove_all(dir_);
    SimLineTest::TearDown();
  }

  void WriteConfig(const std::string& service, const std::string& secondLine = "") {
    std::ofstream(dir_ / "lined.conf") << "port = " << base_ << "\n"
                                       << service << "\n[line Morvell]\ndevice = " << sim().path(1)
                                       << "\n[line Morvell2]\ndevice = " << sim().path(2) << "\n"
                                       << secondLine;
  }
  // Starts the service and waits until it serves both lines.
  void Start(const std::string& service) {
    WriteConfig(service);
    lined_ = std::make_unique<LinedProcess>(std::vector<std::string>{"--config", (dir_ / "lined.conf").string()});
    ASSERT_TRUE(lined_->waitForLog("serving 2 of 2 line(s)")) << lined_->log();
  }
  CliRun Cli(const std::string& pipe, std::vector<std::string> args) {
    args.insert(args.begin(), {"--line", "\\\\127.0.0.1\\pipe\\" + pipe});
    CliRunOptions options;
    options.environment.push_back("XDG_CONFIG_HOME=" + dir_.string());
    return RunCliProgram(args, options);
  }

  std::filesystem::path dir_;
  uint16_t base_ = 0;
  std::unique_ptr<LinedProcess> lined_;
};

TEST_F(LinedOnSimulator, CommandLineReachesEachLineByItsName) {
  Start("");
  const CliRun first = Cli("Morvell", {"--format", "csv", "scan", "--from", "1", "--to", "3"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find(",111,"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find(",222,"), std::string::npos) << first.out;
  const CliRun second = Cli("Morvell2", {"--format", "csv", "scan", "--from", "1", "--to", "3"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find(",222,"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find(",111,"), std::string::npos) << second.out;
  const CliRun read = Cli("Morvell2", {"--format", "csv", "read", "2", "--mask", "0x1"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("I_A"), std::string::npos) << read.out;
  const CliRun journal = Cli("Morvell", {"--format", "csv", "journal", "1", "4", "--count", "3"});
  EXPECT_EQ(journal.status, 0) << journal.err;
  EXPECT_EQ(std::count(journal.out.begin(), journal.out.end(), '\n'), 4) << journal.out;
  // A name no line has does not reach the first line.
  const CliRun none = Cli("Morvell3", {"info", "1"});
  EXPECT_EQ(none.status, 3) << none.err;
  EXPECT_NE(lined_->log().find("Morvell2: client 127.0.0.1 connected"), std::string::npos) << lined_->log();
}

TEST_F(LinedOnSimulator, PeerOffTheAllowListIsRefusedAndLogged) {
  Start("allow = 127.0.0.1");
  const int outsider = ConnectFrom("127.0.0.2", base_);
  ASSERT_GE(outsider, 0);
  EXPECT_EQ(Identity(outsider, 1), -1);
  ::close(outsider);
  EXPECT_TRUE(lined_->waitForLog("Morvell: refused 127.0.0.2 (not on the allow-list)")) << lined_->log();
  const int insider = ConnectFrom("127.0.0.1", base_);
  EXPECT_EQ(Identity(insider, 1), 1);
  ::close(insider);
}

TEST_F(LinedOnSimulator, CapRefusesTheClientTooManyAndIdleClientsAreClosed) {
  Start("max-clients = 1\nidle-timeout = 1");
  const int first = ConnectFrom("127.0.0.1", base_);
  ASSERT_EQ(Identity(first, 1), 1);
  const int second = ConnectFrom("127.0.0.1", base_);
  EXPECT_TRUE(ClosedByServer(second));
  EXPECT_TRUE(lined_->waitForLog("(every client slot taken)")) << lined_->log();
  // The first goes quiet: the server ends it, and the slot serves again.
  EXPECT_TRUE(ClosedByServer(first));
  const int third = ConnectFrom("127.0.0.1", base_);
  EXPECT_EQ(Identity(third, 1), 1);
  // The cap is per line: the other line has its own slot.
  const int other = ConnectFrom("127.0.0.1", base_ + 2);
  EXPECT_EQ(Identity(other, 2), 1);
  for (int fd : {first, second, third, other}) ::close(fd);
}

TEST_F(LinedOnSimulator, ReloadWithAChangedAllowListKeepsTheClientStillAllowed) {
  Start("allow = 127.0.0.1 127.0.0.2");
  const int reader = ConnectFrom("127.0.0.1", base_);
  const int dropped = ConnectFrom("127.0.0.2", base_);
  ASSERT_EQ(Identity(dropped, 1), 1);
  const int onChangedLine = ConnectFrom("127.0.0.1", base_ + 2);
  ASSERT_EQ(Identity(onChangedLine, 2), 1);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0}, failures{0};
  std::thread reading([&] {
    while (!stop) (Identity(reader, 1) == 1 ? reads : failures)++;
  });
  // The allow-list changes, and the second line's settings: that line alone reopens.
  WriteConfig("allow = 127.0.0.1", "rts = on\n");
  lined_->signal(SIGHUP);
  ASSERT_TRUE(lined_->waitForLog("reloaded: serving 2 of 2 line(s)")) << lined_->log();
  EXPECT_TRUE(ClosedByServer(dropped));
  EXPECT_TRUE(ClosedByServer(onChangedLine));
  const int reopened = ConnectFrom("127.0.0.1", base_ + 2);
  EXPECT_EQ(Identity(reopened, 2), 1);
  const int refused = ConnectFrom("127.0.0.2", base_);
  EXPECT_TRUE(ClosedByServer(refused));
  const int before = reads;
  while (reads < before + 3 && failures == 0) std::this_thread::yield();
  stop = true;
  reading.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Identity(reader, 1), 1);  // the same connection, never dropped
  const std::string log = lined_->log();
  EXPECT_EQ(log.find("Morvell: " + sim().path(1) + " closed"), std::string::npos) << log;
  EXPECT_NE(log.find("Morvell2: " + sim().path(2) + " closed"), std::string::npos) << log;
  for (int fd : {reader, dropped, refused, onChangedLine, reopened}) ::close(fd);
}

// A write's pre-command carries the configured code: without it the device
// ignores the write, with it the write is taken.
TEST_F(LinedOnSimulator, WritesCarryTheConfiguredWriteEnableCode) {
  Start("");
  const auto setAddress = [&] {
    const int fd = ConnectFrom("127.0.0.1", base_);
    io4710::PipeBlock block;
    block.command = 2;  // set address: 1 stays 1
    block.address = 1;
    block.preFlags = 0x01;
    uint8_t request[io4710::kPipeBlockSize + io4710::kPipeParamCount] = {};
    io4710::packPipeBlock(block, request);
    request[io4710::kPipeBlockSize + 0] = 1;
    request[io4710::kPipeBlockSize + 2] = 1;
    sim().clearRequests(1);
    EXPECT_EQ(::send(fd, request, sizeof request, 0), static_cast<ssize_t>(sizeof request));
    uint8_t reply[io4710::kPipeBlockSize];
    EXPECT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
    ::close(fd);
    for (const auto& r : sim().requests(1))
      if (r.command == 2) return r.refusedBy;
    return -1;
  };
  EXPECT_EQ(setAddress(), 1);
  WriteConfig("write-enable-code = 0x5A");
  lined_->signal(SIGHUP);
  ASSERT_TRUE(lined_->waitForLog("reloaded")) << lined_->log();
  EXPECT_EQ(setAddress(), 0);
  EXPECT_EQ(lined_->log().find("5A"), std::string::npos);  // codes are not logged
}

// The password a client's pre-commands present reaches the device.
TEST_F(LinedOnSimulator, PasswordOfTheClientReachesTheDevice) {
  Start("write-enable-code = 0x5A");
  const auto writeSetpoints = [&](uint32_t password) {
    const int fd = ConnectFrom("127.0.0.1", base_);
    io4710::PipeBlock block;
    block.command = 18;  // needs write enable and the password of kind 0
    block.address = 1;
    block.preFlags = 0x05;
    block.preValue = password;
    uint8_t request[io4710::kPipeBlockSize + io4710::kPipeParamCount] = {};
    io4710::packPipeBlock(block, request);
    sim().clearRequests(1);
    EXPECT_EQ(::send(fd, request, sizeof request, 0), static_cast<ssize_t>(sizeof request));
    uint8_t reply[io4710::kPipeBlockSize];
    EXPECT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
    ::close(fd);
    for (const auto& r : sim().requests(1))
      if (r.command == 18) return r.refusedBy;
    return -1;
  };
  EXPECT_EQ(writeSetpoints(4660), 0);
  EXPECT_EQ(writeSetpoints(4661), 1);
  EXPECT_EQ(lined_->log().find("4660"), std::string::npos);
}

TEST_F(LinedOnSimulator, ReloadWithMistakesKeepsServing) {
  Start("");
  std::ofstream(dir_ / "lined.conf") << "port = " << base_ << "\nbogus = 1\n";
  lined_->signal(SIGHUP);
  ASSERT_TRUE(lined_->waitForLog("reload refused")) << lined_->log();
  EXPECT_NE(lined_->log().find("lined.conf:2: unknown key \"bogus\""), std::string::npos) << lined_->log();
  const int fd = ConnectFrom("127.0.0.1", base_ + 2);
  EXPECT_EQ(Identity(fd, 2), 1);
  ::close(fd);
}

TEST_F(LinedOnSimulator, StopEndsTheExchangeInProgressThenClosesTheConnection) {
  Start("");
  const int fd = ConnectFrom("127.0.0.1", base_);
  // Two requests at once: once the first is answered, the server is into the
  // second, which the device at 5 is slow to finish.
  io4710::PipeBlock block;
  block.command = 8;
  block.dataCount = 10;
  uint8_t requests[2][io4710::kPipeBlockSize + io4710::kPipeParamCount] = {};
  block.address = 1;
  io4710::packPipeBlock(block, requests[0]);
  block.address = 5;
  io4710::packPipeBlock(block, requests[1]);
  ASSERT_EQ(::send(fd, requests, sizeof requests, 0), static_cast<ssize_t>(sizeof requests));
  uint8_t reply[io4710::kPipeBlockSize + 10];
  ASSERT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
  lined_->signal(SIGTERM);
  ASSERT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
  EXPECT_EQ(io4710::unpackPipeBlock(reply).result, 1u);
  EXPECT_EQ(reply[io4710::kPipeBlockSize + 0] << 8 | reply[io4710::kPipeBlockSize + 1], 0x4710);  // the model code
  EXPECT_TRUE(ClosedByServer(fd));
  ::close(fd);
  EXPECT_EQ(lined_->wait(), 0) << lined_->log();
  const std::string log = lined_->log();
  EXPECT_NE(log.find("stopping (SIGTERM)"), std::string::npos) << log;
  EXPECT_NE(log.find("Morvell: " + sim().path(1) + " closed"), std::string::npos) << log;
  EXPECT_NE(log.find("Morvell2: " + sim().path(2) + " closed"), std::string::npos) << log;
}

TEST_F(LinedOnSimulator, CheckRefusesAConfigurationWithMistakesNamingTheirLines) {
  const auto file = (dir_ / "bad.conf").string();
  std::ofstream(file) << "port = 47100\nmax-clients = lots\n[line Morvell]\ndevice = COM2\n[line Bay]\ndevice = COM3\n";
  LinedProcess check({"--check", "--config", file});
  EXPECT_EQ(check.wait(), 2);
  EXPECT_EQ(check.log(), file + ":2: max-clients: 1 .. 1000 expected\n" + file +
                             ":5: \"Bay\" is not a line's pipe name (Morvell, Morvell2 .. Morvell99)\n");
  // Started with it, it does not start at all.
  LinedProcess start({"--config", file});
  EXPECT_EQ(start.wait(), 1);
  WriteConfig("");
  LinedProcess fine({"--check", "--config", (dir_ / "lined.conf").string()});
  EXPECT_EQ(fine.wait(), 0) << fine.log();
}

}  // namespace
}  // namespace morvell::lined::testing
