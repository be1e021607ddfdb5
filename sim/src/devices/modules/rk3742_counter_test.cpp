/*
 * Simulates the RK3742 production counter test. start stores an end instant and an energy kind,
 * and state() measures the time left against the `now` the caller passes, so nothing runs on a
 * timer. counters() only reports the ten values seeded through configure(). seedValue() writes
 * those values back in the same comma form that configure() accepts.
 */
#include "devices/modules/rk3742_counter_test.h"

#include <charconv>

namespace morvell::sim::modules {

namespace {
constexpr uint16_t kRunning = 0x0001, kReactive = 0x0002, kEnded = 0x0100;
constexpr size_t kStateSize = 10;
}  // namespace

// Calling start while a run is going replaces its end and kind, so the run restarts rather than
// being refused.
void Rk3742CounterTest::start(uint16_t seconds, uint8_t energyKind, TimePoint now) {
  started_ = true;
  energyKind_ = energyKind;
  end_ = now + std::chrono::seconds(seconds);
}

Bytes Rk3742CounterTest::state(TimePoint now) const {
  uint16_t word = 0;
  uint16_t left = 0;
  if (running(now)) {
    word |= kRunning;
    // The time left is rounded up, so 2.3 s left reports 3 and the count reaches 0 only once the
    // run has ended; the value fits in 16 bits because start takes 16-bit seconds.
    left = static_cast<uint16_t>(std::chrono::ceil<std::chrono::seconds>(end_ - now).count());
  } else if (started_) {
    // The ended bit needs a past start, so a module that was never started reports neither bit.
    word |= kEnded;
  }
  // The reactive bit follows the last start's kind whether or not the run is still going.
  if (energyKind_ == 1) word |= kReactive;
  Bytes b;
  putU16(b, word);
  putU16(b, left);
  // Only 4 bytes are written; zero padding brings the answer to the 10 bytes of command 17.
  b.resize(kStateSize, 0);
  return b;
}

Bytes Rk3742CounterTest::counters() const {
  Bytes b;
  for (uint32_t c : counters_) putU32(b, c);
  return b;
}

bool Rk3742CounterTest::configure(std::string_view value, std::string& error) {
  // Parsing goes into a scratch array, so any failure leaves counters_ as it was.
  std::array<uint32_t, 10> parsed{};
  size_t n = 0;
  while (!value.empty()) {
    const size_t comma = value.find(',');
    std::string_view item = value.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // A blank, non-numeric or out-of-range item, or an eleventh item, stops parsing with text
    // still unread, and the check below rejects that.
    if (item.empty() || ec != std::errc{} || end != item.data() + item.size() || n >= parsed.size()) break;
    parsed[n++] = v;
    if (comma == std::string_view::npos) {
      value = {};
      break;
    }
    value.remove_prefix(comma + 1);
  }
  // Exactly ten items must be parsed and the whole value used up, so "1,2,3" and eleven numbers
  // both fail.
  if (n != parsed.size() || !value.empty()) {
    error = "test_counters takes ten numbers, comma separated";
    return false;
  }
  counters_ = parsed;
  return true;
}

std::string Rk3742CounterTest::seedValue() const {
  std::string s;
  for (uint32_t c : counters_) s += (s.empty() ? "" : ",") + std::to_string(c);
  return s;
}

}  // namespace morvell::sim::modules
