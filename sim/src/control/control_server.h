#pragma once
// Serves the control commands on a unix-domain stream socket. Each line a
// client sends is one command; the reply follows, ending with "ok" or
// "error: ...". Works with `morvell-sim --control-send` or any socket client.
#include <sys/types.h>

#include <string>
#include <thread>

#include "line/unique_fd.h"

namespace morvell::sim {

class Simulator;

class ControlServer {
 public:
  // Binds the socket and starts serving; throws std::system_error. A stale
  // socket at the path is replaced; anything else there (a file of another
  // kind, a socket a running simulator serves) is refused and left alone.
  ControlServer(Simulator& sim, std::string path);
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  const std::string& path() const { return path_; }

 private:
  void run();
  void serveClient(int fd);

  Simulator& sim_;
  std::string path_;
  UniqueFd listener_, wakeRead_, wakeWrite_;
  ino_t socketInode_ = 0;
  std::thread thread_;
};

// Sends commands to a running simulator and returns its replies; throws std::system_error.
std::string sendControlCommands(const std::string& path, const std::string& commands);

}  // namespace morvell::sim
