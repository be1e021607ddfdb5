/*
 * Builds and serves the RK3743's three journals on transducer::Archive. At construction each kind
 * in kShapes gets an archive with its own record size and capacity, pre-filled with made-up
 * records spaced one step apart and ending at construction time. request() picks the archive by
 * parameter byte 0 and handles commands 29 to 31; record reads can pass through the corrupt-record
 * fault. configure() and seedEntries() use archive keys, so seeded journals can be reshaped,
 * refilled or restored. packedTime() is the seven-byte local time that Rk3743Io shares.
 */
#include "devices/modules/rk3743_journals.h"

#include <charconv>
#include <ctime>

#include "devices/transducer/archive_keys.h"
#include "devices/transducer/device_clock.h"
#include "devices/transducer/hex_text.h"
#include "line/values.h"

namespace morvell::sim::modules {
namespace {

using transducer::Archive;
using transducer::DeviceClock;

constexpr uint8_t kClear = 29, kInfo = 30, kRecords = 31;


struct Shape {
  uint8_t kind, recordSize;
  uint16_t capacity, startRecords;
  std::chrono::minutes step;  // between the records made up
};
// For example, the events journal starts with 20 records one hour apart, the last one stamped now.
constexpr Shape kShapes[] = {
    {Rk3743Journals::kEvents, 13, 256, 20, std::chrono::minutes(60)},
    {Rk3743Journals::kPowerOnOff, 15, 64, 3, std::chrono::minutes(60 * 24 * 7)},
    {Rk3743Journals::kTelesignals, 11, 512, 12, std::chrono::minutes(10)},
};

// Event codes of the module, the profile stop code (not this module's) among them.
constexpr uint8_t kEventCodes[] = {1, 2, 128, 3, 129, 16, 130, 131, 4, 11};

// Gives nullptr for a kind outside the table, and fill() then does nothing.
const Shape* shapeOf(uint8_t kind) {
  for (const Shape& s : kShapes)
    if (s.kind == kind) return &s;
  return nullptr;
}

// Copies are clipped to the record, so a shorter record size cuts off the tail.
void put(Bytes& r, size_t at, const Bytes& b) {
  for (size_t i = 0; i < b.size() && at + i < r.size(); ++i) r[at + i] = b[i];
}

// The last byte is 0xFF XOR the 8-bit sum of all the others: bytes 1 and 2 sum to 3, giving 0xFC.
void closeWithChecksum(Bytes& r) {
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < r.size(); ++i) sum = static_cast<uint8_t>(sum + r[i]);
  r.back() = static_cast<uint8_t>(0xFF ^ sum);
}

// Record `i` of `count` made up for a kind, the last one at `end`.
Bytes madeUp(const Shape& s, uint8_t size, uint16_t i, uint16_t count, Rk3743Journals::Clock::time_point end) {
  Bytes r(size, 0);
  // Record count-1 lands at `end` and record 0 is the earliest. With 20 events, record 18 is one
  // hour before `end`.
  const auto at = end - s.step * (count - 1 - i);
  switch (s.kind) {
    case Rk3743Journals::kEvents:
      // A record shorter than its layout stays zero except for the checksum byte.
      if (size < 13) break;
      r[0] = kEventCodes[i % std::size(kEventCodes)];
      put(r, 1, Rk3743Journals::packedTime(at));
      r[8] = static_cast<uint8_t>(i & 0x07);  // outputs 1..3
      r[9] = static_cast<uint8_t>(i & 0x3F);  // inputs 1..6
      // Bytes 10 and 11 hold 100+i, and byte 12 is the checksum.
      setU16(&r[10], static_cast<uint16_t>(100 + i));
      break;
    case Rk3743Journals::kPowerOnOff:
      if (size < 15) break;
      put(r, 0, Rk3743Journals::packedTime(at));
      // Two packed times one minute apart; byte 14 is the checksum.
      put(r, 7, Rk3743Journals::packedTime(at + std::chrono::minutes(1)));
      break;
    case Rk3743Journals::kTelesignals: {
      if (size < 11) break;
      put(r, 0, Rk3743Journals::packedTime(at));
      // Byte 7 cycles through 1 to 6, and bytes 8 and 9 cycle through 10 to 50 in steps of 10.
      r[7] = static_cast<uint8_t>(1 + i % 6);
      const uint16_t bounce = static_cast<uint16_t>(10 * (1 + i % 5));
      setU16(&r[8], bounce);
      break;
    }
    default:
      break;
  }
  if (!r.empty()) closeWithChecksum(r);
  return r;
}

// The corrupt-record fault: the record of the slot asked for comes back damaged.
void corrupt(Bytes& records, const Request& r, uint8_t recordSize, FaultSet& faults) {
  const uint8_t kind = r.u8(0);
  const uint32_t first = r.u16(1), count = r.u16(3);
  // A fault matches when its optional kind agrees and its record lies in the range being read.
  const auto f = faults.take(FaultKind::CorruptRecord, r.command, [&](const FaultPlan& fault) {
    return (!fault.archive || *fault.archive == kind) && fault.record && *fault.record >= first &&
           *fault.record < first + count;
  });
  if (!f) return;
  // Offset into the read block: first 10, record 12 and size 13 give byte 26.
  const size_t at = (*f->record - first) * size_t{recordSize};
  for (size_t i = 0; i < recordSize && at + i < records.size(); ++i)
    records[at + i] = f->garbageGiven ? f->garbage[i % f->garbage.size()] : static_cast<uint8_t>(~records[at + i]);
}

}  // namespace

Bytes Rk3743Journals::packedTime(Clock::time_point t) {
  const std::time_t s = Clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  // Seconds and milliseconds are packed into one 16-bit value written low byte first: 12.345 s
  // gives 12345, sent as 0x39 then 0x30.
  const auto inMinute = static_cast<uint16_t>(tm.tm_sec * 1000 + ms);
  return Bytes{static_cast<uint8_t>(inMinute),
               static_cast<uint8_t>(inMinute >> 8),
               static_cast<uint8_t>(tm.tm_min & 0x3F),
               static_cast<uint8_t>(tm.tm_hour & 0x1F),
               static_cast<uint8_t>((tm.tm_mday & 0x1F) | (tm.tm_wday & 0x07) << 5),
               static_cast<uint8_t>((tm.tm_mon + 1) & 0x0F),
               static_cast<uint8_t>((tm.tm_year + 1900 - 2000) & 0x7F)};
}

Rk3743Journals::Rk3743Journals(Clock::time_point now) {
  const transducer::DeviceTime stamp = DeviceClock::encode(now);
  for (const Shape& s : kShapes) {
    archives_.emplace(s.kind, Archive(s.recordSize, s.capacity, stamp));
    fill(s.kind, s.startRecords, now);
  }
}

Archive* Rk3743Journals::find(uint8_t kind) {
  auto it = archives_.find(kind);
  return it == archives_.end() ? nullptr : &it->second;
}

const Archive* Rk3743Journals::find(uint8_t kind) const {
  auto it = archives_.find(kind);
  return it == archives_.end() ? nullptr : &it->second;
}

void Rk3743Journals::fill(uint8_t kind, uint16_t count, Clock::time_point end) {
  Archive* a = find(kind);
  const Shape* s = shapeOf(kind);
  if (!a || !s) return;
  // Appends after any records already held; configure's fill option empties the archive first.
  for (uint16_t i = 0; i < count; ++i) a->append(madeUp(*s, a->recordSize(), i, count, end).data());
}

std::optional<Bytes> Rk3743Journals::request(const Request& r, uint32_t resetPassword, FaultSet& faults,
                                             Clock::time_point now) {
  Archive* a = find(r.u8(0));
  if (!a) return std::nullopt;  // a journal the module does not keep
  switch (r.command) {
    case kClear:
      // Bytes 1-4: the reset password, asked for by the password method.
      if (a->clearTaken(r.u32(1), resetPassword)) a->clear(DeviceClock::encode(now));
      return std::nullopt;
    case kInfo:
      return a->info();
    case kRecords: {
      auto records = a->read(r.u16(1), r.u16(3));
      // Corruption applies only to a read that succeeded.
      if (records) corrupt(*records, r, a->recordSize(), faults);
      return records;
    }
    default:
      return std::nullopt;
  }
}

std::optional<bool> Rk3743Journals::configure(std::string_view key, std::string_view value, std::string& error) {
  unsigned kind = 0;
  std::string_view field;
  // Keys that are not archive keys return nothing, so the caller can try other parts.
  if (!transducer::splitArchiveKey(key, kind, field)) return std::nullopt;
  const std::string name(key);
  Archive* a = kind <= 0xFF ? find(static_cast<uint8_t>(kind)) : nullptr;
  if (!a) return error = name + ": the module keeps no journal of that kind", false;
  // Generic archive fields are tried first; only the RK3743-specific options shape and fill reach
  // the code below.
  if (auto taken = transducer::configureArchiveField(*a, field, value, name, error)) return *taken;
  const auto now = Clock::now();
  if (field == "shape") {
    const size_t comma = value.find(',');
    auto size = transducer::boundedNumber(value.substr(0, comma), 0xFF);
    auto capacity = comma == std::string_view::npos ? std::nullopt : transducer::boundedNumber(value.substr(comma + 1), 0x7FFF);
    if (!size || *size == 0 || !capacity || *capacity == 0) return error = name + " takes a record size and a capacity, e.g. 13,300", false;
    // Only kinds the module already keeps can be reshaped. The archive is replaced by an empty one
    // that is not refilled, so a seed must set the shape before the records.
    archives_.insert_or_assign(static_cast<uint8_t>(kind),
                               Archive(static_cast<uint8_t>(*size), *capacity, DeviceClock::encode(now)));
    return true;
  }
  if (field == "fill") {
    auto n = transducer::boundedNumber(value, 0x7FFF);
    if (!n) return error = name + " takes a number of records", false;
    a->empty();
    fill(static_cast<uint8_t>(kind), *n, now);
    return true;
  }
  return error = "unknown option '" + name + "' for rk3743", false;
}

std::vector<std::pair<std::string, std::string>> Rk3743Journals::seedEntries() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [kind, a] : archives_) {
    const std::string k = "archive" + std::to_string(kind) + "_";
    // Each kind's shape entry comes before its records, matching the order that configure needs.
    out.emplace_back(k + "shape", std::to_string(a.recordSize()) + "," + std::to_string(a.capacity()));
    const uint32_t held = a.valid();
    // Every valid record is dumped from index 0 as one hex block. The wrapped state and write
    // count appear only for a wrapped archive, and the clear method only when it is not the
    // default.
    if (held) out.emplace_back(k + "records", hexText(*a.read(0, held)));
    if (a.wrapped()) {
      out.emplace_back(k + "wrapped", "on");
      out.emplace_back(k + "count", std::to_string(a.written()));
    }
    if (a.clearMethod() != transducer::Archive::kClearAlways)
      out.emplace_back(k + "clear_method", transducer::clearMethodName(a.clearMethod()));
  }
  return out;
}

std::string Rk3743Journals::show() const {
  std::string journals = "journals:";
  for (const auto& [kind, a] : archives_)
    journals += " " + std::to_string(kind) + "=" + std::to_string(a.valid()) + "/" + std::to_string(a.capacity());
  return journals;
}

}  // namespace morvell::sim::modules
