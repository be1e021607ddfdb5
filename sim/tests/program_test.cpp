// morvell-sim as a separate process: its port map line, read back through the library.
#include <gtest/gtest.h>
#include <io4710.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

namespace {

// Runs the simulator program as a child process whose standard output is piped back, so a test can
// wait for one of its printed lines.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    int fds[2];
    // If the pipe cannot be made, both descriptors stay at -1, and stop and lineStartingWith do
    // nothing useful.
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), MORVELL_SIM_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, MORVELL_SIM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    stop();
    if (out_ >= 0) ::close(out_);
  }

  // The next line of its output that starts with `prefix`, without the prefix; empty after `timeout`.
  std::string lineStartingWith(const std::string& prefix, std::chrono::seconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      size_t nl;
      // buffer_ keeps a partial line between calls; whole lines are taken off the front until one
      // has the prefix.
      while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        // rfind with position 0 only matches at the start, so it serves as a starts-with test.
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      pollfd p{out_, POLLIN, 0};
      // The 200 ms poll keeps the deadline checked even when the child prints nothing.
      if (::poll(&p, 1, 200) <= 0) continue;
      char chunk[256];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      // End of file or a read error means the child has closed its output, so waiting longer
      // cannot bring the line.
      if (n <= 0) break;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
    return {};
  }

  // Sends SIGTERM and returns the exit status (-1 when it did not exit normally).
  int stop() {
    // A failed spawn and a second call both land here, so the destructor's stop never signals a
    // reaped process.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

TEST(Program, ServesTheDemonstrationSeedToTheLibrary) {
  Program sim({"--seed", MORVELL_SIM_SEEDS "/demo.seed"});
  std::string map = sim.lineStartingWith("port map: ");
  // The map names port 1 and a pseudo-terminal, for example "1=/dev/pts/4".
  ASSERT_EQ(map.rfind("1=/dev/pts/", 0), 0u) << map;

  // Hands the simulator's port map to the library, so its port 1 opens the simulated line.
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
  const io_handle_t h = comOpenDevice(1, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(h, IO4710_NO_CHANNEL);
  for (int address : {1, 2, 5}) {
    uint8_t params[9] = {};
    uint8_t answer[10] = {};
    // Command 8 must return 1 at each of the addresses 1, 2 and 5.
    EXPECT_EQ(ipcCmdRun(h, address, 8, params, answer, sizeof answer, 0, 0), 1) << "address " << address;
  }
  comCloseDevice(h);
  std::string none;
  // The map is cleared again, so later tests in the process do not open a terminal that no longer
  // exists.
  xSetDLLConfig(IO_CFG_PORT_MAP, none.data());
  EXPECT_EQ(sim.stop(), 0);
}

TEST(Program, ABadSeedStopsIt) {
  // The process id in the name keeps parallel runs from sharing one file.
  const std::string path = ::testing::TempDir() + "bad-" + std::to_string(::getpid()) + ".seed";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("[transducer]\naddress = 1\nvoltage = 3\n", f);
  std::fclose(f);
  Program sim({"--seed", path});
  // A seed the simulator refuses (here the transducer key voltage) means no port map is printed
  // and the exit status is 1.
  EXPECT_TRUE(sim.lineStartingWith("port map: ", std::chrono::seconds(5)).empty());
  EXPECT_EQ(sim.stop(), 1);
  std::remove(path.c_str());
}

std::string tempDir() {
  std::string pattern = ::testing::TempDir() + "morvell-sim-link-XXXXXX";
  // mkdtemp replaces the XXXXXX in place; an empty string means it failed.
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

TEST(Program, LinksGiveTheLinesStableNamesTheLibraryOpens) {
  const std::string dir = tempDir();
  ASSERT_FALSE(dir.empty());
  {
    Program sim({"--seed", MORVELL_SIM_SEEDS "/demo.seed", "--link", dir});
    // The links line names the first link, followed by "...".
    ASSERT_EQ(sim.lineStartingWith("links: "), dir + "/COM1...");
    std::string map = "1=" + dir + "/COM1";
    xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
    const io_handle_t h = comOpenDevice(1, 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    ASSERT_NE(h, IO4710_NO_CHANNEL);
    uint8_t params[9] = {};
    uint8_t answer[10] = {};
    EXPECT_EQ(ipcCmdRun(h, 1, 8, params, answer, sizeof answer, 0, 0), 1);
    comCloseDevice(h);
    std::string none;
    xSetDLLConfig(IO_CFG_PORT_MAP, none.data());
    EXPECT_EQ(sim.stop(), 0);
  }
  // Once the simulator has stopped, the link must be gone from the directory.
  EXPECT_NE(::access((dir + "/COM1").c_str(), F_OK), 0) << "links are removed on exit";

  // Something else in the way is refused and kept.
  FILE* f = std::fopen((dir + "/COM1").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  {
    // With a plain file already at COM1, the simulator must print no links line and exit with 1.
    Program sim({"--link", dir});
    EXPECT_TRUE(sim.lineStartingWith("links: ", std::chrono::seconds(5)).empty());
    EXPECT_EQ(sim.stop(), 1);
  }
  // The refused file must still be there, so the simulator did not remove what it did not create.
  EXPECT_EQ(::access((dir + "/COM1").c_str(), F_OK), 0);
  std::remove((dir + "/COM1").c_str());
  ::rmdir(dir.c_str());
}

TEST(Program, TellsItsVersion) {
  Program sim({"--version"});
  EXPECT_FALSE(sim.lineStartingWith("morvell-sim ", std::chrono::seconds(5)).empty());
}

}  // namespace
