#pragma once
// The RK3743's inputs, outputs, counters, clock and journal masks: six
// discrete inputs with a pulse counter each, three outputs that a non-zero
// hold time turns back off, the snapshot of the fixation (33 bytes: packed
// time, the counters last first, inputs, outputs), the clock on the packed
// seven-byte time of the host's local time with the last power-on and
// power-off, and the 32-bit event and telesignal journal masks.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line/bytes.h"

namespace morvell::sim::modules {

class Rk3743Io {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr size_t kInputs = 6, kOutputs = 3, kFixedSize = 33, kTimeSize = 7;
  enum TimeKind : uint8_t { Current = 0, PowerOn = 1, PowerOff = 2 };

  explicit Rk3743Io(Clock::time_point now = Clock::now());

  uint8_t inputs() const { return inputs_; }
  // The outputs at `now` (a hold time that has run out has turned its output off).
  uint8_t outputs(Clock::time_point now);
  std::array<uint32_t, kInputs> counters() const { return counters_; }

  // Command 129: output `index` on or off; a non-zero `holdMs` turns it off again after that time.
  void setOutput(uint8_t index, bool on, uint16_t holdMs, Clock::time_point now);
  void clearCounters() { counters_.fill(0); }
  // Command 22: the snapshot at `now`.
  void fix(Clock::time_point now);
  const Bytes& fixed() const { return fixed_; }

  // Command 56: a packed time, nothing for a kind the module does not keep.
  std::optional<Bytes> time(uint8_t kind, Clock::time_point now) const;
  // Command 55: the clock set to a packed time; false when it is no date.
  bool setClock(std::span<const uint8_t> packed, Clock::time_point now);

  // Journal masks: 0 events, 1 telesignals; bytes 0..3 of each in `masks()`.
  uint32_t mask(uint8_t kind) const;
  void setMask(uint8_t kind, uint32_t mask);
  std::span<uint8_t> masks() { return masks_; }

  // Seed keys inputs, outputs, counter1..counter6, event_mask, telesignal_mask,
  // power_on, power_off (7 hex bytes), clock_offset_s; nothing when not one of them.
  std::optional<bool> configure(std::string_view key, std::string_view value, std::string& error);
  std::vector<std::pair<std::string, std::string>> seedEntries() const;
  std::string show() const;

  // A packed time as the host's local time; nothing for an impossible date.
  static std::optional<Clock::time_point> unpackLocal(std::span<const uint8_t> packed);

 private:
  uint8_t inputs_ = 0;
  uint8_t outputs_ = 0;
  std::array<std::optional<Clock::time_point>, kOutputs> offAt_{};
  std::array<uint32_t, kInputs> counters_{};
  Bytes fixed_ = Bytes(kFixedSize, 0);
  Clock::duration offset_{};  // the module's clock minus the host's
  Bytes powerOn_, powerOff_;
  std::array<uint8_t, 8> masks_{};  // event mask, telesignal mask, little-endian
};

}  // namespace morvell::sim::modules
