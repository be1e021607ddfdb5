// The port loop test's run, without widgets: two of the PC's serial ports
// tested against each other through a cable. A fixed pattern goes out of the
// source port and must come back unchanged at the destination port, at every
// chosen speed. Runs on whatever thread calls Run and reports through
// TPortLoopEvents on it.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace morvell {

// The speeds the test offers, in the window's order.
inline constexpr int kLoopTestSpeeds[12] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000, 512000};

// The longest buffer a cycle sends.
inline constexpr int kLoopTestMaxLength = 10000;

// The bytes sent: the 17-byte pattern repeated from its start to `length`.
std::vector<uint8_t> PingBuffer(int length);

// What a loop test run works with, taken from the window before it starts.
struct TPingRun {
  int sourcePort = 0;
  int destinationPort = 0;
  int cycles = 0;
  int length = 0;
  std::array<bool, 12> speedChecked{};
};

enum class TLoopResult { NotTested = 0, Passed = 1, Failed = 2 };

class TPortLoopEvents {
 public:
  virtual ~TPortLoopEvents() = default;
  virtual void Cleared() {}
  // The cycle under way (1-based), then the end text.
  virtual void Led(const QString& /*text*/) {}
  // One speed's outcome; `errorText` is the count of mismatching cycles.
  virtual void SpeedResult(int /*index*/, TLoopResult /*result*/, const QString& /*errorText*/) {}
  // A message for the user (the run waits until it has been seen).
  virtual void Say(const QString& /*text*/) {}
};

class TPortLoopTest {
 public:
  explicit TPortLoopTest(TPortLoopEvents& events) : events_(events) {}

  // Runs the test; returns when it has ended or was stopped (within a
  // second: the line I/O goes in small slices).
  void Run(const TPingRun& run);
  // From any thread.
  void Stop() { stop_.store(true); }
  void Reset() { stop_.store(false); }
  bool Stopped() const { return stop_.load(); }

 private:
  bool Pause(int ms);
  bool SendSliced(int32_t channel, const std::vector<uint8_t>& data);
  bool ReadSliced(int32_t channel, std::vector<uint8_t>& data);

  TPortLoopEvents& events_;
  std::atomic<bool> stop_{false};
};

}  // namespace morvell
