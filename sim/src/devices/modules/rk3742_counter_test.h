#pragma once
// The RK3742's production counter test: command 16 starts a timed run
// (bytes 0-1 its length in seconds, byte 2 the energy kind, 0 active,
// 1 reactive), 17 answers its state (10 bytes: the state word, then the
// seconds left), 18 the ten counters of the run (40 bytes: five of the
// module's own inputs, then five of the reference it compares against).
// State word: bit 0 running, bit 1 reactive energy, bit 8 a run has ended.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "line/bytes.h"

namespace morvell::sim::modules {

class Rk3742CounterTest {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  void start(uint16_t seconds, uint8_t energyKind, TimePoint now);
  Bytes state(TimePoint now) const;
  Bytes counters() const;

  // Seed key "test_counters": ten decimal numbers, comma separated.
  bool configure(std::string_view value, std::string& error);
  std::string seedValue() const;

 private:
  bool running(TimePoint now) const { return started_ && now < end_; }

  bool started_ = false;
  uint8_t energyKind_ = 0;
  TimePoint end_{};
  std::array<uint32_t, 10> counters_{};
};

}  // namespace morvell::sim::modules
