#pragma once
// A null-modem cable between two pseudo-terminals: what a client writes on
// one end arrives at the other, but only while both clients run their ends
// at the same rate (a receiver at another rate sees nothing it can use, so
// the bytes are lost). Bytes can be paced at 10 bits per byte of the rate,
// and chosen rates can corrupt or drop what passes.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "line/pty_port.h"
#include "line/unique_fd.h"

namespace morvell::sim {

class NullModem {
 public:
  // Opens both ends and starts passing bytes; throws std::system_error.
  explicit NullModem(bool paced = false);
  ~NullModem();
  NullModem(const NullModem&) = delete;
  NullModem& operator=(const NullModem&) = delete;

  const std::string& path(int end) const { return ports_[end & 1].path(); }
  uint32_t clientSpeed(int end) const { return ports_[end & 1].clientSpeed(); }

  // At `baud`, every byte that passes has its low bit inverted.
  void corruptAt(uint32_t baud);
  // At `baud`, nothing passes.
  void dropAt(uint32_t baud);
  void clearFaults();
  void setPaced(bool paced) { paced_.store(paced); }

  // Bytes delivered so far, both directions together.
  uint64_t delivered() const { return delivered_.load(); }

 private:
  void run();

  PtyPort ports_[2];
  UniqueFd wakeRead_, wakeWrite_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> paced_;
  std::atomic<uint64_t> delivered_{0};
  std::mutex mutex_;
  std::set<uint32_t> corrupt_, drop_;
  std::thread thread_;
};

}  // namespace morvell::sim
