// Runs the morvell-cli program as a child process and collects what it
// printed and its exit status.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace morvell::cli::testing {

struct CliRun {
  int status = -1;  // the exit status, or -1 when it did not end by itself
  int signal = 0;   // the signal that ended it, 0 when it exited
  std::string out, err;
};

struct CliRunOptions {
  std::vector<std::string> environment;  // "NAME=value" set for the child
  // Called as stdout grows; when it says true the child gets SIGINT (once).
  std::function<bool(const std::string& out)> interruptWhen;
  int interruptSignal = 2;  // SIGINT
  // Called as stdout grows; when it says true the reading end of stdout is
  // closed, as `| head` does.
  std::function<bool(const std::string& out)> closeOutWhen;
  int stderrFd = -1;  // the child's stderr (a terminal), instead of a pipe
  std::chrono::milliseconds timeout{60000};
};

CliRun RunCliProgram(const std::vector<std::string>& args, const CliRunOptions& options = {});

}  // namespace morvell::cli::testing
