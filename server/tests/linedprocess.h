// Runs morvell-lined as a child process: its stderr (the log) collected as it
// comes, waits for a log line, signals, and its exit status.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvell::lined::testing {

class LinedProcess {
 public:
  explicit LinedProcess(const std::vector<std::string>& args);
  ~LinedProcess();  // SIGKILL when it still runs
  LinedProcess(const LinedProcess&) = delete;
  LinedProcess& operator=(const LinedProcess&) = delete;

  // True once the log holds `text` `count` times; false when the program
  // ended or `limit` passed first (a bound for a hung program, not a timing).
  bool waitForLog(const std::string& text, int count = 1, std::chrono::seconds limit = std::chrono::seconds(30));
  std::string log();
  void signal(int sig);
  // Its exit status; -1 when it did not end by itself within `limit` (then killed).
  int wait(std::chrono::seconds limit = std::chrono::seconds(30));

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable grew_;
  std::string log_;
  bool ended_ = false;
  int status_ = -1;
};

// Opens a TCP connection to 127.0.0.1:`port` from `source` (another loopback
// address stands for another computer); -1 when it cannot.
int ConnectFrom(const char* source, uint16_t port);
// A base port with the ports of the lines "Morvell" and "Morvell2" free.
uint16_t FreeBasePort();

}  // namespace morvell::lined::testing
