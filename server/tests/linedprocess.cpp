/*
 * Starts the program as a child with stdin and stdout on /dev/null and stderr on a pipe. A reader
 * thread appends whatever arrives on that pipe to log_ under mutex_ and notifies grew_. waitForLog
 * and wait block on grew_ until their condition holds, the pipe reaches end of file (ended_) or
 * the limit passes. wait reaps the child and keeps its status in status_, after which signal and
 * the destructor leave the pid alone.
 */
#include "linedprocess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvell::lined::testing {

LinedProcess::LinedProcess(const std::vector<std::string>& args) {
  int pipeFds[2];
  // When the pipe cannot be made, the object keeps pid_ -1 and has no reader thread: wait returns
  // -1 and signal does nothing.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  std::vector<std::string> all{MORVELL_LINED_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, which stay alive through the fork and execv below.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipeFds[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDIN_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent's write end is closed, so the read below sees end of file once the child, and
  // anything that inherited its stderr, has closed it.
  err_ = pipeFds[0];
  reader_ = std::thread([this] {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(err_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      std::lock_guard lock(mutex_);
      // End of file and a read error both mark the log as ended.
      if (got <= 0) {
        ended_ = true;
        grew_.notify_all();
        return;
      }
      log_.append(buffer, static_cast<size_t>(got));
      grew_.notify_all();
    }
  });
}

LinedProcess::~LinedProcess() {
  // A zero limit makes wait kill and reap a child that still runs; the reader then reaches end of
  // file and can be joined.
  if (pid_ > 0 && status_ < 0 && wait(std::chrono::seconds(0)) < 0) {}
  if (reader_.joinable()) reader_.join();
  if (err_ >= 0) ::close(err_);
}

static int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // Counts matches that do not overlap: "aa" in "aaaa" counts 2.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

bool LinedProcess::waitForLog(const std::string& text, int count, std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate also stops on ended_, so the count is checked again to tell a found text from an
  // ended program.
  return grew_.wait_for(lock, limit, [&] { return Occurrences(log_, text) >= count || ended_; }) &&
         Occurrences(log_, text) >= count;
}

std::string LinedProcess::log() {
  std::lock_guard lock(mutex_);
  return log_;
}

void LinedProcess::signal(int sig) {
  if (pid_ > 0 && status_ < 0) ::kill(pid_, sig);
}

int LinedProcess::wait(std::chrono::seconds limit) {
  if (pid_ <= 0) return -1;
  if (status_ >= 0) return status_;
  bool ended;
  {
    std::unique_lock lock(mutex_);
    ended = grew_.wait_for(lock, limit, [&] { return ended_; });
  }
  int raw = 0;
  // Its log closes as it exits: then it is reaped at once.
  if (ended && ::waitpid(pid_, &raw, 0) == pid_) {
    // A death by signal maps to 128 plus the signal number, as shells report it: SIGTERM (15)
    // gives 143.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &raw, 0);
  status_ = 1000;  // killed: not its own ending
  return -1;
}

int ConnectFrom(const char* source, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  const timeval limit{30, 0};  // a bound for a hung server, not a timing
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

static bool PortFree(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return free;
}

// Binds port 0 so the kernel picks an unused port, then checks that port and the one two above it
// on loopback. A base under 65000 keeps base + 2 in range. Gives 0 after 50 failed tries.
uint16_t FreeBasePort() {
  for (int tries = 0; tries < 50; ++tries) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    const uint16_t base = ntohs(a.sin_port);
    if (base < 65000 && PortFree(base) && PortFree(base + 2)) return base;
  }
  return 0;
}

}  // namespace morvell::lined::testing
