#pragma once
// The stand's current source as the adjustment workplace drives it: a local
// stream socket in the abstract namespace (no file), served to the same user
// only. Each 66-byte request (three currents, three angles, the frequency,
// a reserved double and a 16-bit stop flag, little-endian) is applied to the
// stand and echoed back; a stop flag of 1 switches the currents off.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "line/unique_fd.h"
#include "stand/stand.h"

namespace morvell::sim {

inline constexpr size_t kStandRequestSize = 66;
using StandRequest = std::array<uint8_t, kStandRequestSize>;

// What the server does wrong on purpose.
enum class StandServerFault {
  None,
  ChangedDouble,  // the echo's current of phase A differs in its last bit
  Silent,         // requests are read and never answered
};

// The socket address of a name: 1..100 characters of [A-Za-z0-9_.-]; false otherwise.
bool validStandServerName(const std::string& name);

class StandServer {
 public:
  // Binds the name and starts serving; throws std::system_error (a name in
  // use, a name refused).
  StandServer(Stand& stand, std::string name);
  ~StandServer();
  StandServer(const StandServer&) = delete;
  StandServer& operator=(const StandServer&) = delete;

  const std::string& name() const { return name_; }
  void setFault(StandServerFault fault) { fault_ = fault; }
  // Requests taken so far, and the stop flag of the last one (-1 before any).
  int requests() const { return requests_; }
  int lastStopFlag() const { return lastStop_; }

 private:
  void run();
  void serveClient(int fd);
  // Applies one request to the stand; false when its values are refused.
  bool apply(const StandRequest& request);

  Stand& stand_;
  std::string name_;
  UniqueFd listener_, wakeRead_, wakeWrite_;
  std::atomic<StandServerFault> fault_{StandServerFault::None};
  std::atomic<int> requests_{0};
  std::atomic<int> lastStop_{-1};
  std::thread thread_;
};

}  // namespace morvell::sim
