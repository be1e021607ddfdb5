#pragma once
// Something on a line that speaks a framing of its own instead of the
// devices' 05 64 frames (a reference instrument): the line hands it the
// bytes that arrive at its speed and sends what it answers.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line/transmission.h"

namespace morvell::sim {

// One request the peer took, and what it puts on the line for it.
struct PeerExchange {
  uint8_t command = 0;
  std::optional<Transmission> answer;  // none: it stays silent
};

class FramePeer {
 public:
  virtual ~FramePeer() = default;

  virtual std::string_view kind() const = 0;
  virtual uint32_t speed() const = 0;
  // Bytes received at the peer's speed; the requests they completed.
  virtual std::vector<PeerExchange> feed(std::span<const uint8_t> bytes, std::chrono::steady_clock::time_point now) = 0;

  // A seed or control option; false with why.
  virtual bool configure(std::string_view key, std::string_view value, std::string& error) = 0;
  virtual std::string describe() const = 0;
  virtual std::vector<std::string> show() const = 0;
  virtual std::vector<std::pair<std::string, std::string>> seedEntries() const = 0;
};

}  // namespace morvell::sim
