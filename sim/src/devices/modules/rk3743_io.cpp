/*
 * Holds the RK3743's discrete I/O state and clock. A held output stores its switch-off instant in
 * offAt_ and is cleared lazily the next time outputs() is read; fix() reads the outputs through
 * that same path. The module clock is not kept as a time but as offset_ from the host clock.
 * setClock derives the offset from a packed time decoded by unpackLocal, and time(Current)
 * re-encodes host time plus offset through Rk3743Journals::packedTime. The two masks sit as raw
 * bytes, so the span from masks() and mask()/setMask() share one store.
 */
#include "devices/modules/rk3743_io.h"

#include <ctime>

#include "devices/modules/rk3743_journals.h"
#include "devices/transducer/hex_text.h"
#include "line/values.h"

namespace morvell::sim::modules {
namespace {

// Largest seedable values: 0x07 for three outputs and 0x3F for six inputs.
constexpr uint8_t kOutputBits = (1u << Rk3743Io::kOutputs) - 1, kInputBits = (1u << Rk3743Io::kInputs) - 1;

}  // namespace

// The power-off time is stamped one minute before power-on. The event mask starts at 0xFF and the
// telesignal mask at 0x3F.
Rk3743Io::Rk3743Io(Clock::time_point now)
    : powerOn_(Rk3743Journals::packedTime(now)), powerOff_(Rk3743Journals::packedTime(now - std::chrono::minutes(1))) {
  setMask(0, 0xFF);
  setMask(1, 0x3F);
}

std::optional<Rk3743Io::Clock::time_point> Rk3743Io::unpackLocal(std::span<const uint8_t> p) {
  if (p.size() < kTimeSize) return std::nullopt;
  // Bytes 0 and 1 count milliseconds within the minute: 12345 gives 12 s and 345 ms. Values of
  // 60000 or more fail the seconds check.
  const unsigned msInMinute = getU16(p.data());
  std::tm tm{};
  tm.tm_sec = static_cast<int>(msInMinute / 1000);
  tm.tm_min = p[2] & 0x3F;
  tm.tm_hour = p[3] & 0x1F;
  tm.tm_mday = p[4] & 0x1F;
  tm.tm_mon = (p[5] & 0x0F) - 1;
  tm.tm_year = 100 + (p[6] & 0x7F);
  // A DST value of -1 lets mktime decide daylight saving from the local rules.
  tm.tm_isdst = -1;
  if (tm.tm_sec > 59 || tm.tm_min > 59 || tm.tm_hour > 23 || tm.tm_mday < 1 || tm.tm_mon < 0 || tm.tm_mon > 11)
    return std::nullopt;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(t) + std::chrono::milliseconds(msInMinute % 1000);
}

// Not const, because reading the outputs is what turns off any output whose hold time has passed.
uint8_t Rk3743Io::outputs(Clock::time_point now) {
  for (size_t i = 0; i < kOutputs; ++i)
    if (offAt_[i] && now >= *offAt_[i]) {
      outputs_ = static_cast<uint8_t>(outputs_ & ~(1u << i));
      offAt_[i].reset();
    }
  return outputs_;
}

void Rk3743Io::setOutput(uint8_t index, bool on, uint16_t holdMs, Clock::time_point now) {
  if (index >= kOutputs) return;
  const auto bit = static_cast<uint8_t>(1u << index);
  outputs_ = on ? static_cast<uint8_t>(outputs_ | bit) : static_cast<uint8_t>(outputs_ & ~bit);
  // Any new setting cancels the old hold. Switching off, or a hold of 0, leaves no timer running.
  offAt_[index].reset();
  if (on && holdMs != 0) offAt_[index] = now + std::chrono::milliseconds(holdMs);
}

void Rk3743Io::fix(Clock::time_point now) {
  // Always holds a value, because Current is one of the kinds time() keeps. The layout is 7 time
  // bytes, 24 counter bytes, the inputs and the outputs, which makes 33 bytes.
  Bytes b = *time(Current, now);
  // Counts down from 5 to 0.
  for (size_t i = kInputs; i-- > 0;) putU32(b, counters_[i]);  // the last counter first
  b.push_back(inputs_);
  b.push_back(outputs(now));
  fixed_ = b;
}

std::optional<Bytes> Rk3743Io::time(uint8_t kind, Clock::time_point now) const {
  switch (kind) {
    case Current: return Rk3743Journals::packedTime(now + offset_);
    case PowerOn: return powerOn_;
    case PowerOff: return powerOff_;
    default: return std::nullopt;
  }
}

bool Rk3743Io::setClock(std::span<const uint8_t> packed, Clock::time_point now) {
  const auto t = unpackLocal(packed);
  if (!t) return false;
  // The offset may be negative. Later Current readings add it to the host time.
  offset_ = *t - now;
  return true;
}

// Kinds above 1 read as 0, and setMask ignores them.
uint32_t Rk3743Io::mask(uint8_t kind) const { return kind < 2 ? getU32(masks_.data() + 4 * kind) : 0; }

void Rk3743Io::setMask(uint8_t kind, uint32_t mask) {
  if (kind < 2) setU32(masks_.data() + 4 * kind, mask);
}

// Returns nothing for foreign keys so the caller can try other parts. It returns false, with error
// set, for a bad value.
std::optional<bool> Rk3743Io::configure(std::string_view key, std::string_view value, std::string& error) {
  const std::string name(key);
  const auto number = [&](uint64_t max) -> std::optional<uint64_t> {
    auto v = parseUnsigned(value);
    if (!v || *v > max) {
      error = name + " takes a number up to " + std::to_string(max);
      return std::nullopt;
    }
    return v;
  };
  if (key == "inputs" || key == "outputs") {
    auto v = number(key == "inputs" ? kInputBits : kOutputBits);
    if (!v) return false;
    (key == "inputs" ? inputs_ : outputs_) = static_cast<uint8_t>(*v);
    // Seeded outputs clear any hold timers, so a seeded output is not switched off later.
    if (key == "outputs") offAt_ = {};
    return true;
  }
  // Keys counter1 to counter6 map to indices 0 to 5.
  if (key.size() == 8 && key.starts_with("counter") && key[7] >= '1' && key[7] <= '6') {
    auto v = number(0xFFFFFFFF);
    if (!v) return false;
    counters_[static_cast<size_t>(key[7] - '1')] = static_cast<uint32_t>(*v);
    return true;
  }
  if (key == "event_mask" || key == "telesignal_mask") {
    auto v = number(0xFFFFFFFF);
    if (!v) return false;
    setMask(key == "event_mask" ? 0 : 1, static_cast<uint32_t>(*v));
    return true;
  }
  if (key == "power_on" || key == "power_off") {
    auto b = transducer::hexBytes(value);
    // The value must be exactly seven bytes that decode to a real date.
    if (!b || b->size() != kTimeSize || !unpackLocal(*b)) return error = name + " takes a packed time of 7 hex bytes", false;
    (key == "power_on" ? powerOn_ : powerOff_) = *b;
    return true;
  }
  if (key == "clock_offset_s") {
    auto v = parseSigned(value);
    if (!v || *v < -3153600000LL || *v > 3153600000LL) return error = name + " takes seconds", false;
    offset_ = std::chrono::seconds(*v);
    return true;
  }
  return std::nullopt;
}

// The keys match configure(), so these entries can be fed back as they are. The clock offset is
// cut to whole seconds.
std::vector<std::pair<std::string, std::string>> Rk3743Io::seedEntries() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("inputs", std::to_string(inputs_));
  out.emplace_back("outputs", std::to_string(outputs_));
  for (size_t i = 0; i < kInputs; ++i) out.emplace_back("counter" + std::to_string(i + 1), std::to_string(counters_[i]));
  out.emplace_back("event_mask", std::to_string(mask(0)));
  out.emplace_back("telesignal_mask", std::to_string(mask(1)));
  out.emplace_back("power_on", hexText(powerOn_));
  out.emplace_back("power_off", hexText(powerOff_));
  out.emplace_back("clock_offset_s",
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(offset_).count()));
  return out;
}

std::string Rk3743Io::show() const {
  std::string s = "inputs " + hexText(&inputs_, 1) + ", outputs " + hexText(&outputs_, 1) + ", counters";
  for (uint32_t c : counters_) s += " " + std::to_string(c);
  s += ", masks " + std::to_string(mask(0)) + "/" + std::to_string(mask(1));
  return s;
}

}  // namespace morvell::sim::modules
