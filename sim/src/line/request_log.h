#pragma once
// Every valid request a line received, with what the devices made of it.
// Entries appear once the line has finished with the request (its answer, if
// any, is then written), so a test can wait for an entry and then look at
// what came back without sleeping.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "line/request.h"

namespace morvell::sim {

struct LoggedRequest {
  // When the request took effect: the end of its frame's wire time (with wire
  // time off, when its bytes were read). Writes change the device then.
  std::chrono::system_clock::time_point when;   // wall clock
  std::chrono::steady_clock::time_point at;     // monotonic clock
  std::chrono::steady_clock::time_point received;  // when its bytes were read from the pty
  std::chrono::steady_clock::time_point done;   // when the line was through with it (answer written)
  int line = 0;
  uint16_t address = 0;
  uint8_t command = 0;
  std::array<uint8_t, kParamCount> params{};
  uint32_t speed = 0;     // line speed the client had set
  int heardBy = 0;        // devices at that speed that took the request
  int answers = 0;        // devices that answered (more than one: collision)
  int refusedBy = 0;      // devices that ignored it for a missing pre-command
  int writesIgnored = 0;  // devices that dropped it under the ignore-writes fault
  int unknownTo = 0;      // devices that heard it but do not know the command
  int busy = 0;           // devices that did not hear it, busy after a write
  uint16_t secret = 0;    // parameter bytes that are secrets (bit i = byte i), masked in text()

  // One line for listings; secret parameter bytes are shown as "**".

  std::string text() const;
};

class RequestLog {
 public:
  // Keeps the last `limit` entries (0: all of them).
  explicit RequestLog(size_t limit = 0) : limit_(limit) {}

  void add(const LoggedRequest& entry);
  std::vector<LoggedRequest> entries() const;
  // Entries kept.
  size_t size() const;
  // Entries ever added, including those dropped by the limit or clear().
  uint64_t total() const;
  void clear();
  void setLimit(size_t limit);
  // Waits until at least `count` entries are kept; false on timeout.
  bool waitFor(size_t count, std::chrono::milliseconds timeout) const;
  // Waits until at least `count` entries were ever added; false on timeout.
  bool waitForTotal(uint64_t count, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<LoggedRequest> entries_;
  size_t limit_;
  uint64_t total_ = 0;
};

}  // namespace morvell::sim
