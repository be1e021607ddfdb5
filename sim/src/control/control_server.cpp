/*
 * Runs a background thread that accepts unix-socket clients one at a time, splits each client's
 * bytes into newline-ended commands and writes back the reply runControlCommand gives for each. A
 * self-pipe lets the destructor wake that thread out of poll, whether it is waiting for a client
 * or serving one. The destructor then joins the thread and unlinks the socket file only while its
 * inode still matches the one bound. Before binding, the constructor refuses a path held by a
 * non-socket or by a live server and removes a stale socket. sendControlCommands is the client
 * side: it writes every command, half-closes the connection and reads until the connection ends.
 */
#include "control/control_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "control/control_commands.h"

namespace morvell::sim {
namespace {

// Reads errno at the call, so it must follow the failing system call before anything else can
// change errno.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

sockaddr_un socketAddress(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The >= leaves room for the terminating NUL copied on the next line: a path as long as sun_path
  // itself is refused.
  if (path.size() >= sizeof a.sun_path) throw std::system_error(ENAMETOOLONG, std::generic_category(), path);
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  return a;
}

void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // MSG_NOSIGNAL makes a client that has hung up produce an error return here instead of raising
    // SIGPIPE.
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // Any other error, or a send of zero bytes, silently drops the rest of the text; callers get
    // no failure report.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Makes room for the socket: nothing there, or a stale socket nobody serves
// (removed). Anything else is refused: a file of another kind is never
// deleted, and a socket another simulator serves is left to it.
void clearStaleSocket(const std::string& path, const sockaddr_un& a) {
  struct stat st {};
  // lstat judges the path itself, so a symlink there counts as "not a socket" and is refused
  // rather than followed.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    fail(path.c_str());
  }
  if (!S_ISSOCK(st.st_mode))
    throw std::system_error(EEXIST, std::generic_category(), path + " exists and is not a socket");
  UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!probe) fail("socket");
  // A successful connect means some process is still accepting on this socket.
  if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
    throw std::system_error(EADDRINUSE, std::generic_category(), path + " is served by a running simulator");
  // Only ECONNREFUSED marks the socket as stale; any other connect error is reported and the file
  // is kept.
  if (errno != ECONNREFUSED) fail(path.c_str());
  // ENOENT is tolerated because the file may have vanished between the probe and the unlink.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail(path.c_str());
}

}  // namespace

ControlServer::ControlServer(Simulator& sim, std::string path) : sim_(sim), path_(std::move(path)) {
  // Built first so that an over-long path throws before any descriptor is opened.
  const sockaddr_un a = socketAddress(path_);
  listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener_) fail("socket");
  clearStaleSocket(path_, a);
  if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) fail("bind");
  struct stat st {};
  // Keeps the inode of the file just bound so the destructor can tell it from a file another
  // process puts at the path later; if stat fails the inode stays 0.
  if (::stat(path_.c_str(), &st) == 0) socketInode_ = st.st_ino;
  if (::listen(listener_.get(), 4) != 0) fail("listen");
  int fds[2];
  // The read end is never drained, so after the destructor's single byte it stays readable and
  // every later poll sees it. Non-blocking means that write cannot block.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe2");
  wakeRead_.reset(fds[0]);
  wakeWrite_.reset(fds[1]);
  // Started last, so the thread sees every member set; if any step above throws, no thread exists
  // to join.
  thread_ = std::thread([this] { run(); });
}

ControlServer::~ControlServer() {
  const uint8_t b = 1;
  // The byte wakes the thread whether it sits in run or inside serveClient; join then waits until
  // it has returned.
  [[maybe_unused]] auto n = ::write(wakeWrite_.get(), &b, 1);
  thread_.join();
  // Only the socket this server made is removed.
  struct stat st {};
  // The type and inode check keep this from deleting a socket that another server bound at the
  // same path after this one's file was removed.
  if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == socketInode_) ::unlink(path_.c_str());
}

void ControlServer::run() {
  while (true) {
    pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    // An interrupted poll just loops again; any other poll error ends the thread without a report.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    // Checked before the listener so that shutdown wins over a waiting client; any event on the
    // pipe, error bits included, stops the loop.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      // Clients are served one at a time on this thread, and others wait in the backlog of 4
      // meanwhile. The UniqueFd closes each connection when it leaves scope.
      if (client) serveClient(client.get());
    }
  }
}

void ControlServer::serveClient(int fd) {
  std::string pending;
  char buffer[512];
  while (true) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    // A client idle for 30 s, a poll error or the wake pipe ends the session; an unfinished line
    // still in pending is dropped.
    if (::poll(fds, 2, 30000) <= 0 || fds[1].revents) return;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the client closed its sending side, as sendControlCommands does; every complete
    // line before that has already been answered.
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    size_t nl;
    // Example: receiving "lines\nshow 1 2" runs "lines" and keeps "show 1 2" until its newline
    // arrives in a later recv.
    while ((nl = pending.find('\n')) != std::string::npos) {
      std::string command = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      // Blank or whitespace-only lines get no reply at all, not even "ok".
      if (command.find_first_not_of(" \t\r") == std::string::npos) continue;
      writeAll(fd, runControlCommand(sim_, command));
    }
  }
}

std::string sendControlCommands(const std::string& path, const std::string& commands) {
  const sockaddr_un a = socketAddress(path);
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) fail("socket");
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) fail("connect");
  // Appends a final newline when missing, so the server's line splitter sees the last command as
  // complete.
  writeAll(fd.get(), commands.back() == '\n' ? commands : commands + "\n");
  ::shutdown(fd.get(), SHUT_WR);
  std::string reply;
  char buffer[512];
  ssize_t n;
  while ((n = ::recv(fd.get(), buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
  return reply;
}

}  // namespace morvell::sim
