/*
 * Starts MORVELL_CLI_PROGRAM with posix_spawn, with stdout and stderr on pipes (stderr can go to a
 * given descriptor instead) and the caller's environment entries merged in. One poll loop then
 * reads both pipes into CliRun until both close or the timeout passes. After each round it asks
 * the callbacks whether to signal the child or close its stdout. The child is always reaped.
 * Status and signal are filled only when both pipes closed in time; otherwise the child is killed
 * and status stays -1.
 */
#include "cliprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace morvell::cli::testing {

CliRun RunCliProgram(const std::vector<std::string>& args, const CliRunOptions& options) {
  CliRun run;
  int outPipe[2], errPipe[2];
  // With close-on-exec set, the child does not keep the read ends. dup2 still gives it the write
  // ends as 1 and 2, because dup2 clears that flag. If a pipe cannot be made, the caller gets a
  // run with status -1.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return run;

  std::vector<std::string> argvText = {MORVELL_CLI_PROGRAM};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& o : options.environment)
      if (entry.substr(0, entry.find('=') + 1) == o.substr(0, o.find('=') + 1)) replaced = true;
    if (!replaced) envText.push_back(entry);
  }
  envText.insert(envText.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  // When stderrFd is given, the error pipe's write end is closed below with no writer left, so its
  // read end gives end-of-file at once and counts as closed.
  posix_spawn_file_actions_adddup2(&actions, options.stderrFd >= 0 ? options.stderrFd : errPipe[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // On a failed spawn, both read ends are closed and status stays -1.
  if (spawned != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  bool interrupted = false;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 100) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP is included so that a closed pipe is read. That read returns 0, and the pipe is
      // then counted as closed.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
    // The signal goes at most once, and only after stdout holds what the predicate waits for.
    if (!interrupted && options.interruptWhen && options.interruptWhen(run.out)) {
      ::kill(pid, options.interruptSignal);
      interrupted = true;
    }
    // Closing the read end mimics `| head`. The child's next write fails, and the loop can end
    // once stderr closes as well.
    if (fds[0].fd >= 0 && options.closeOutWhen && options.closeOutWhen(run.out)) {
      ::close(fds[0].fd);
      fds[0].fd = -1;
      --open;
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  // Open pipes here mean the deadline passed or poll failed. SIGKILL makes sure waitpid returns.
  if (open > 0) ::kill(pid, SIGKILL);  // it outlived its time
  ::waitpid(pid, &status, 0);
  if (open == 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (open == 0 && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace morvell::cli::testing
