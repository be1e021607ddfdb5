#include "devices/transducer/archives.h"

#include <algorithm>
#include <chrono>

namespace morvell::sim::transducer {
namespace {

struct Shape {
  uint8_t kind, recordSize;
  uint16_t capacity, startRecords;
};

// Kinds this firmware keeps: 1 time slices, 2 exceptional days, 3 seasons,
// 4 events, 5 flash access, 6 tariff schemes, 7 tariff zones, 9..12 daily,
// monthly, yearly accumulation and yearly summation, 13 power excess,
// 14 power on/off, 15 time corrections, 16 profiles, 17 access.
constexpr Shape kShapes[] = {
    {1, 8, 1440, 0},  {2, 4, 32, 0},    {3, 3, 12, 0},     {4, 16, 512, 20}, {5, 10, 200, 5}, {6, 3, 16, 0},
    {7, 6, 48, 0},    {9, 20, 62, 30},  {10, 20, 24, 12},  {11, 20, 10, 3},  {12, 20, 10, 3}, {13, 15, 100, 0},
    {14, 18, 100, 3}, {15, 18, 100, 0}, {16, 16, 1000, 0}, {17, 12, 100, 0},
};

using Clock = DeviceClock::Clock;

void put(Bytes& r, size_t at, const DeviceTime& t) {
  std::copy(t.begin(), t.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
}

// Record `i` of `count` made up for a kind, the last one at `end`.
// `frequency` is the device's own word for 50 Hz (its frequency scale).
Bytes madeUp(uint8_t kind, uint8_t size, uint16_t i, uint16_t count, Clock::time_point end, uint16_t frequency) {
  Bytes r(size, 0);
  const auto back = [&](std::chrono::hours step) { return end - step * (count - 1 - i); };
  switch (kind) {
    case 4:  // event: code, device time, extra, telecontrol, telesignal, value, raw frequency
      if (size < 16) break;
      r[0] = static_cast<uint8_t>(1 + i % 13);
      put(r, 1, DeviceClock::encode(back(std::chrono::hours(1))));
      r[10] = static_cast<uint8_t>(i & 0x0F);
      r[11] = static_cast<uint8_t>(i >> 1);
      r[12] = static_cast<uint8_t>(100 + i);
      setU16(&r[14], frequency);  // 50 Hz in the device's scale
      return r;
    case 2:  // exceptional day: day, month, year - 2000, day type; spread over 2027
      if (size < 4) break;
      r[0] = static_cast<uint8_t>(1 + (i * 3) % 28);
      r[1] = static_cast<uint8_t>(1 + i % 12);
      r[2] = 27;
      r[3] = static_cast<uint8_t>(i % 3);
      return r;
    case 3: {  // season: last day and month, scheme; one season a month
      if (size < 3) break;
      static constexpr uint8_t kLastDay[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      r[0] = kLastDay[i % 12];
      r[1] = static_cast<uint8_t>(1 + i % 12);
      r[2] = static_cast<uint8_t>(i % 16);
      return r;
    }
    case 6:  // scheme: the first zones of its three days, each day two zones
      if (size < 3) break;
      r[0] = r[1] = r[2] = static_cast<uint8_t>(2 * (i % 24));
      return r;
    case 7:  // zone: night tariff 1 to 06:59 with a 500 W limit, day tariff 2 to 23:59
      if (size < 6) break;
      r[0] = i % 2 ? 23 : 6;
      r[1] = 59;
      r[2] = static_cast<uint8_t>(1 + i % 2);
      if (i % 2 == 0) r[3] = 0x88, r[4] = 0x13;  // 5000 x 0.1 W
      return r;
    case 1: {  // power slice (variant 0x18 layout): Timestamp2000, 24-bit values, status; a slice every 30 minutes
      if (size != 8 && size != 11 && size != 17) break;
      const DeviceTime at = DeviceClock::encode(end - std::chrono::minutes(30) * (count - 1 - i));
      const auto day = std::chrono::sys_days(std::chrono::year(2000 + at[0]) / at[1] / at[2]) -
                       std::chrono::sys_days(std::chrono::year(2000) / 1 / 1);
      const auto stamp = static_cast<uint32_t>(day.count() * 86400 + at[3] * 3600 + at[4] * 60 + at[5]);
      setU32(&r[0], stamp);
      for (size_t v = 0; 4 + 3 * v + 3 < size; ++v) {
        const uint32_t value = (v == 0 ? 4000u : 600u) + (i * 53u) % 700u;  // energy of the slice, 0.1 Wh
        for (size_t b = 0; b < 3; ++b) r[4 + 3 * v + b] = static_cast<uint8_t>(value >> (8 * b));
      }
      r[size - 1] = 0x02;  // on
      return r;
    }
    case 13: {  // power limit exceeded for a quarter of an hour a day: start, end, zone, tariff, power (0.1 W)
      if (size < 15) break;
      const auto start = back(std::chrono::hours(24));
      const DeviceTime from = DeviceClock::encode(start), to = DeviceClock::encode(start + std::chrono::minutes(15));
      std::copy_n(from.begin(), 5, r.begin());
      std::copy_n(to.begin(), 5, r.begin() + 5);
      r[10] = static_cast<uint8_t>(i % 2);
      r[11] = static_cast<uint8_t>(1 + i % 2);
      const uint32_t power = 5200u + (i * 37u) % 400u;  // just above a 500 W limit
      for (size_t b = 0; b < 3; ++b) r[12 + b] = static_cast<uint8_t>(power >> (8 * b));
      return r;
    }
    case 15: {  // time corrected once a day by a second or two: before, after
      if (size < 17) break;
      const auto before = back(std::chrono::hours(24));
      put(r, 0, DeviceClock::encode(before));
      put(r, 9, DeviceClock::encode(before + std::chrono::milliseconds(1000 + 250 * (i % 4))));
      return r;
    }
    case 5:   // flash access: operation, device time
    case 17:  // access: event, device time, data word at 10
      if (size < 9) break;
      r[0] = static_cast<uint8_t>(1 + i % 4);
      put(r, 1, DeviceClock::encode(back(std::chrono::hours(24))));
      return r;
    case 14:  // power off, then power on a minute later
      if (size < 17) break;
      put(r, 0, DeviceClock::encode(back(std::chrono::hours(24 * 7))));
      put(r, 9, DeviceClock::encode(back(std::chrono::hours(24 * 7)) + std::chrono::minutes(1)));
      return r;
    case 9:
    case 10:
    case 11:
    case 12: {  // date, tariff, four energies growing with the date
      if (size < 20) break;
      const auto step = kind == 9    ? std::chrono::hours(24)
                        : kind == 10 ? std::chrono::hours(24 * 30)
                                     : std::chrono::hours(24 * 365);
      const DeviceTime t = DeviceClock::encode(back(step));
      r[0] = t[0];
      r[1] = t[1];
      r[2] = kind == 9 ? t[2] : 1;
      r[3] = 1;
      const uint32_t base = 12000u * (i + 1u);
      for (size_t v = 0; v < 4; ++v) setU32(&r[4 + 4 * v], base / static_cast<uint32_t>(v + 1));
      return r;
    }
    default:
      break;
  }
  for (size_t b = 0; b < r.size(); ++b) r[b] = static_cast<uint8_t>(i + b);
  return r;
}

}  // namespace

Archive::Archive(uint8_t recordSize, uint32_t capacity, DeviceTime stamp)
    : recordSize_(recordSize),
      capacity_(std::min(capacity, kMaxArchiveSlots)),
      memory_(static_cast<size_t>(capacity_) * recordSize, 0),
      stamp_(stamp) {}

void Archive::append(const uint8_t* record) {
  if (capacity_ == 0) return;
  std::copy_n(record, recordSize_, memory_.begin() + static_cast<std::ptrdiff_t>(written_) * recordSize_);
  if (++written_ == capacity_) {
    written_ = 0;
    wrapped_ = true;
  }
}

void Archive::clear(const DeviceTime& now) {
  // Under the fault the first records stay; when it keeps them all, the
  // count and wrap bit stay as they were too.
  if (clearKeeps_ < valid()) {
    if (clearKeeps_ == 0) std::fill(memory_.begin(), memory_.end(), 0);
    written_ = clearKeeps_;
    wrapped_ = false;
  }
  stamp_ = now;
}

void Archive::empty() {
  std::fill(memory_.begin(), memory_.end(), 0);
  written_ = 0;
  wrapped_ = false;
}

std::optional<Bytes> Archive::read(uint32_t first, uint32_t count) const {
  if (static_cast<uint64_t>(first) + count > capacity_) return std::nullopt;
  const auto from = memory_.begin() + static_cast<std::ptrdiff_t>(first) * recordSize_;
  return Bytes(from, from + static_cast<std::ptrdiff_t>(count) * recordSize_);
}

Bytes Archive::info() const {
  if (erased_) return Bytes(15, 0xFF);
  Bytes b;
  putU16(b, announced_.value_or(static_cast<uint16_t>(written_)));
  putU16(b, static_cast<uint16_t>(std::min(capacity_, kCapacityWordMax) | (wrapped_ ? 0x8000 : 0)));
  b.push_back(recordSize_);
  b.insert(b.end(), stamp_.begin(), stamp_.end());
  b.push_back(0);
  b.push_back(clearMethod_);
  return b;
}

ArchiveStore::ArchiveStore(const DeviceTime& now) {
  for (const Shape& s : kShapes) archives_.emplace(s.kind, Archive(s.recordSize, s.capacity, now));
  const auto end = Clock::now();
  for (const Shape& s : kShapes) fill(s.kind, s.startRecords, end);
}

Archive* ArchiveStore::find(uint8_t kind) {
  auto it = archives_.find(kind);
  return it == archives_.end() ? nullptr : &it->second;
}

const Archive* ArchiveStore::find(uint8_t kind) const {
  auto it = archives_.find(kind);
  return it == archives_.end() ? nullptr : &it->second;
}

void ArchiveStore::reshape(uint8_t kind, uint8_t recordSize, uint32_t capacity, const DeviceTime& now) {
  archives_.insert_or_assign(kind, Archive(recordSize, capacity, now));
}

void ArchiveStore::fill(uint8_t kind, uint16_t count, Clock::time_point end) {
  Archive* a = find(kind);
  if (!a) return;
  if (allTariffs_ && kind >= 9 && kind <= 12) return fillAllTariffs(*a, kind, count, end);
  constexpr uint8_t kProfiles = 16;
  if (kind == kProfiles && profileRecords_ && profileRecords_(0, 1, end).size() == a->recordSize()) {
    for (uint32_t i = 0; i < count; ++i) a->append(profileRecords_(i, count, end).data());
    return;
  }
  for (uint16_t i = 0; i < count; ++i) a->append(madeUp(kind, a->recordSize(), i, count, end, frequencyWord_).data());
}

}  // namespace morvell::sim::transducer
