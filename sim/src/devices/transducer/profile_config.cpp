#include "devices/transducer/profile_config.h"

#include <ctime>

#include "line/values.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kPartOne = 1, kPartTwo = 2;
constexpr int kFieldBits = 21;
constexpr size_t kTimeBytes = 8;

size_t fieldBytes(int bit) { return bit == 18 || bit == 19 ? 4 : 2; }

void putLe(Bytes& r, size_t at, uint32_t v, size_t bytes) {
  for (size_t b = 0; b < bytes; ++b) r[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

// The packed seven-byte time (milliseconds within the minute, minute, hour,
// day with weekday, month, year - 2000) of the host's local time.
void putPackedTime(Bytes& r, size_t at, std::chrono::system_clock::time_point t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  const auto inMinute = static_cast<uint16_t>(tm.tm_sec * 1000 + ms);
  r[at] = static_cast<uint8_t>(inMinute);
  r[at + 1] = static_cast<uint8_t>(inMinute >> 8);
  r[at + 2] = static_cast<uint8_t>(tm.tm_min & 0x3F);
  r[at + 3] = static_cast<uint8_t>(tm.tm_hour & 0x1F);
  r[at + 4] = static_cast<uint8_t>((tm.tm_mday & 0x1F) | (tm.tm_wday & 0x07) << 5);
  r[at + 5] = static_cast<uint8_t>((tm.tm_mon + 1) & 0x0F);
  r[at + 6] = static_cast<uint8_t>((tm.tm_year + 1900 - 2000) & 0x7F);
}

}  // namespace

uint8_t ProfileConfig::recordSize() const {
  size_t size = intervalType == 1 ? kTimeBytes : 0;
  for (int bit = 0; bit < kFieldBits; ++bit)
    if (mask >> bit & 1u) size += fieldBytes(bit);
  return static_cast<uint8_t>(size + 1);
}

bool ProfileConfig::write(const Request& r) {
  if (r.u8(0) == kPartOne) {
    mask = r.u32(1);
    intervalType = r.u16(5);
    interval = r.u16(7);
    return true;
  }
  if (r.u8(0) == kPartTwo) {
    stopMask = r.u16(1);
    afterStop = r.u16(3);
    return true;
  }
  return false;
}

Bytes ProfileConfig::answer() const {
  Bytes b;
  putU32(b, mask);
  putU16(b, intervalType);
  putU16(b, interval);
  putU16(b, stopMask);
  putU16(b, afterStop);
  return b;
}

Bytes ProfileConfig::record(uint32_t i, uint32_t count, std::chrono::system_clock::time_point end) const {
  Bytes r(recordSize(), 0);
  size_t at = 0;
  if (intervalType == 1) {
    putPackedTime(r, 0, end - std::chrono::seconds(interval ? interval : 1) * (count - 1 - i));
    at = kTimeBytes;
  }
  for (int bit = 0; bit < kFieldBits; ++bit) {
    if (!(mask >> bit & 1u)) continue;
    const size_t bytes = fieldBytes(bit);
    // Currents, voltages and powers that wander with the record; signed
    // powers go negative now and then.
    uint32_t v = 1000u + 37u * static_cast<uint32_t>(bit) + (i * 7919u) % 500u;
    if ((bit % 4 == 2 || bit % 4 == 3 || bit >= 18) && i % 5 == 4) v = static_cast<uint32_t>(-static_cast<int32_t>(v));
    if (bit == 20) v = (i & 0x07) | (i & 0x3F) << 8;  // telecontrol, telesignal states
    putLe(r, at, v, bytes);
    at += bytes;
  }
  r[at] = i % 97 == 0 ? 0x05 : 0x00;  // an incomplete record now and then
  return r;
}

std::optional<ProfileConfig> ProfileConfig::parse(std::string_view text) {
  uint64_t values[5] = {};
  const uint64_t limits[5] = {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (size_t k = 0; k < 5; ++k) {
    const size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (k == 4)) return std::nullopt;
    auto v = parseUnsigned(text.substr(0, comma));
    if (!v || *v > limits[k]) return std::nullopt;
    values[k] = *v;
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  ProfileConfig c;
  c.mask = static_cast<uint32_t>(values[0]);
  c.intervalType = static_cast<uint16_t>(values[1]);
  c.interval = static_cast<uint16_t>(values[2]);
  c.stopMask = static_cast<uint16_t>(values[3]);
  c.afterStop = static_cast<uint16_t>(values[4]);
  return c;
}

std::string ProfileConfig::text() const {
  char buf[80];
  std::snprintf(buf, sizeof buf, "0x%X,%u,%u,0x%X,%u", mask, intervalType, interval, stopMask, afterStop);
  return buf;
}

}  // namespace morvell::sim::transducer
