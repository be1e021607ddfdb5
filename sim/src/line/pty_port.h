#pragma once
// The pseudo-terminal of one line. Clients open the slave path; the line
// reads and writes the master. The line keeps a slave descriptor of its own
// open, so a client closing the port does not hang the line up.
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "line/unique_fd.h"

namespace morvell::sim {

class PtyPort {
 public:
  // Opens a new pseudo-terminal in raw 8N1 at `initialSpeed`; throws std::system_error.
  explicit PtyPort(uint32_t initialSpeed = 9600);

  const std::string& path() const { return path_; }
  int master() const { return master_.get(); }

  // The rate the client set on its side.
  uint32_t clientSpeed() const;

  // Reads what is there without waiting; -1 with errno on error (EAGAIN: nothing).
  ssize_t readSome(uint8_t* buffer, size_t size);
  // A descriptor that becomes readable when a client closes the port (inotify).
  int closeEvents() const { return closeWatch_.get(); }
  // Drains the close events and lifts the exclusive-open flag a client may
  // have set: since the line keeps the slave open, the flag would otherwise
  // outlive the client and lock every later open out.
  void releaseExclusive();

  // Writes all bytes it can without blocking; bytes the port cannot take are
  // dropped (nobody reads a line without a client). Returns bytes written.
  size_t writeAll(const uint8_t* data, size_t size);

 private:
  UniqueFd master_;
  UniqueFd slave_;
  UniqueFd closeWatch_;
  std::string path_;
};

// Puts a terminal into raw 8N1 without flow control (used by the line and its clients).
bool makeRaw(int fd);

}  // namespace morvell::sim
