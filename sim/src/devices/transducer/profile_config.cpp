/*
 * Builds and parses the profile journal's configuration and makes up its records. write and answer
 * move the five values to and from command bytes, and parse and text move them to and from seed
 * text. recordSize and record walk the same 21 mask bits through fieldBytes, so a record's length
 * and its layout always agree. record fills each field from slow sine drifts over the record index
 * around the given levels, then ends with the incompleteness byte.
 */
#include "devices/transducer/profile_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <ctime>

#include "line/values.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kPartOne = 1, kPartTwo = 2;
// Only mask bits 0..20 carry fields; recordSize and record both ignore bits 21..31.
constexpr int kFieldBits = 21;
// Seven bytes of packed time plus one spare byte, which record leaves at zero.
constexpr size_t kTimeBytes = 8;

// Bits 18 and 19 are the 32-bit power sums; every other field takes 2 bytes.
size_t fieldBytes(int bit) { return bit == 18 || bit == 19 ? 4 : 2; }

// Writes the low `bytes` bytes of v, least significant first. For a 2-byte field the upper half of
// v is dropped, so a 16-bit two's-complement pattern survives intact.
void putLe(Bytes& r, size_t at, uint32_t v, size_t bytes) {
  for (size_t b = 0; b < bytes; ++b) r[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

// The packed seven-byte time (milliseconds within the minute, minute, hour,
// day with weekday, month, year - 2000) of the host's local time.
void putPackedTime(Bytes& r, size_t at, std::chrono::system_clock::time_point t) {
  // The fields come from the host's local time zone, not from UTC.
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  // std::tm holds whole seconds only, so the milliseconds come from the epoch count; 12.345 s into
  // the minute is stored as 12345.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  const auto inMinute = static_cast<uint16_t>(tm.tm_sec * 1000 + ms);
  setU16(&r[at], inMinute);
  r[at + 2] = static_cast<uint8_t>(tm.tm_min & 0x3F);
  r[at + 3] = static_cast<uint8_t>(tm.tm_hour & 0x1F);
  r[at + 4] = static_cast<uint8_t>((tm.tm_mday & 0x1F) | (tm.tm_wday & 0x07) << 5);
  r[at + 5] = static_cast<uint8_t>((tm.tm_mon + 1) & 0x0F);
  r[at + 6] = static_cast<uint8_t>((tm.tm_year + 1900 - 2000) & 0x7F);
}

}  // namespace

// Example: mask 0x3 with interval type 1 gives 8 + 2 + 2 + 1 = 13 bytes. The final byte is the
// incompleteness byte. The largest record is 8 + 19·2 + 2·4 + 1 = 55 bytes, so the narrowing to
// uint8_t cannot wrap.
uint8_t ProfileConfig::recordSize() const {
  size_t size = intervalType == 1 ? kTimeBytes : 0;
  for (int bit = 0; bit < kFieldBits; ++bit)
    if (mask >> bit & 1u) size += fieldBytes(bit);
  return static_cast<uint8_t>(size + 1);
}

// Returns true for either part. The caller's journal refit compares record sizes itself, so a part
// 2 write, which cannot change the size, leaves the journal alone.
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

// The part 1 values come first, then the part 2 values: 4 + 2·4 = 12 bytes. The recording flag is
// not included.
Bytes ProfileConfig::answer() const {
  Bytes b;
  putU32(b, mask);
  putU16(b, intervalType);
  putU16(b, interval);
  putU16(b, stopMask);
  putU16(b, afterStop);
  return b;
}

Bytes ProfileConfig::record(uint32_t i, uint32_t count, std::chrono::system_clock::time_point end,
                            const ProfileLevels& levels) const {
  Bytes r(recordSize(), 0);
  size_t at = 0;
  if (intervalType == 1) {
    // Record i is stamped count−1−i intervals before end, so the last record falls exactly at end.
    // Example: count 10, interval 60, i 7 gives end − 120 s. An interval of 0 is taken as 1 s.
    putPackedTime(r, 0, end - std::chrono::seconds(interval ? interval : 1) * (count - 1 - i));
    at = kTimeBytes;
  }
  // Values that drift smoothly from record to record around the working
  // point: the load over a slow wave, voltages within a per cent of
  // nominal, the frequency within a few hundredths of 50 Hz.
  const double x = static_cast<double>(i);
  const double pi = std::numbers::pi;
  std::array<double, 3> u{}, c{}, p{}, q{};
  // The max guards against a power factor whose magnitude exceeds 1, which would otherwise take
  // the square root of a negative number.
  const double sinPhi = std::sqrt(std::max(0.0, 1 - levels.powerFactor * levels.powerFactor));
  for (int k = 0; k < 3; ++k) {
    // Each phase voltage swings ±0.8 % over 60 records, the phases offset by 1 radian. The current
    // stays between 0.6 and 1.0 of its level over 144 records.
    u[k] = levels.voltage * (1 + 0.008 * std::sin(2 * pi * x / 60 + k));
    c[k] = levels.current * (0.8 + 0.2 * std::sin(2 * pi * x / 144 + 0.3 * k));
    p[k] = u[k] * c[k] * levels.powerFactor;
    q[k] = u[k] * c[k] * sinPhi;
  }
  // The frequency drifts 50 ± 0.03 Hz with a period of 50 records.
  const double hz = 50.0 + 0.03 * std::sin(2 * pi * x / 50);
  // word rounds and clamps to 0..65535. signedWord clamps to the int16 range and keeps its 16-bit
  // pattern, so −1.0 becomes 0xFFFF.
  const auto word = [](double v) { return static_cast<uint32_t>(std::lround(std::max(0.0, std::min(v, 65535.0)))); };
  const auto signedWord = [](double v) {
    return static_cast<uint32_t>(static_cast<uint16_t>(std::lround(std::max(-32768.0, std::min(v, 32767.0)))));
  };
  for (int bit = 0; bit < kFieldBits; ++bit) {
    if (!(mask >> bit & 1u)) continue;
    const size_t bytes = fieldBytes(bit);
    uint32_t v = 0;
    // bit / 4 picks the phase and bit % 4 the quantity. Bit 5 is the phase B voltage: 57.7 V reads
    // as 577.
    if (bit < 12) {  // per phase: current (mA), voltage (0.1 V), active and reactive power (0.1 W, var)
      const int k = bit / 4;
      switch (bit % 4) {
        case 0: v = word(c[k] * 1000); break;
        case 1: v = word(u[k] * 10); break;
        case 2: v = signedWord(p[k] * 10); break;
        default: v = signedWord(q[k] * 10); break;
      }
    } else if (bit <= 14) {  // line voltages
      // Each line voltage is the mean of two adjacent phase voltages times √3: bit 12 uses A and
      // B, 13 uses B and C, 14 uses C and A. Two phases at 57.7 V give 999.
      v = word((u[bit - 12] + u[(bit - 11) % 3]) / 2 * std::sqrt(3.0) * 10);
    } else if (bit == 15) {  // zero-sequence current: the phases' small unbalance
      // The 5 mA offset keeps a nonzero reading when the two currents match.
      v = word(std::abs(c[0] - c[1]) * 1000 + 5);
    } else if (bit == 16) {  // zero-sequence voltage
      v = word(std::abs(u[0] - u[2]) * 10);
    } else if (bit == 17) {
      v = levels.frequencyWord(hz);
    } else if (bit == 18 || bit == 19) {  // sums in 0.01 W (var)
      const double sum = bit == 18 ? p[0] + p[1] + p[2] : q[0] + q[1] + q[2];
      // Example: a sum of 389.4 W gives 38940. A negative sum keeps its 32-bit two's-complement
      // pattern.
      v = static_cast<uint32_t>(static_cast<int32_t>(std::lround(sum * 100)));
    } else if (bit == 20) {  // telecontrol and telesignal states, changing now and then
      // Byte 0 holds the low 3 bits of i / 16 and byte 1 the low 6 bits of i / 24. For i = 48 that
      // gives 0x0203.
      v = ((i / 16) & 0x07) | ((i / 24) & 0x3F) << 8;
    }
    putLe(r, at, v, bytes);
    at += bytes;
  }
  // Every 97th record is flagged 0x05, including record 0.
  r[at] = i % 97 == 0 ? 0x05 : 0x00;  // an incomplete record now and then
  return r;
}

// Exactly five unsigned values are required. A comma must follow each of the first four and must
// not follow the fifth, so "1,0,1,0" and "1,0,1,0,0," both fail. The mask may use 32 bits and the
// others 16. recording keeps its default.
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
  // The masks are written in hex and the other values in decimal, in the same five-field order
  // that parse reads.
  std::snprintf(buf, sizeof buf, "0x%X,%u,%u,0x%X,%u", mask, intervalType, interval, stopMask, afterStop);
  return buf;
}

}  // namespace morvell::sim::transducer
