/*
 * Converts between the tariff program the device library reads and writes (raw records per
 * journal) and the schedule the program edits. ScheduleFromProgram decodes a program's records,
 * and LayoutOf takes its record sizes and capacities. RecordsOf then packs a schedule into one
 * zero-filled byte buffer per journal in those record sizes, and ProgramOver points a new program
 * at those buffers, so the TTariffRecords must stay alive and unchanged while that program is
 * used. SameRecords compares two schedules by packing both with the default layout.
 */
#include "tariffschedule.h"

#include "core/littleendian.h"

#include <algorithm>
#include <cstddef>

namespace morvell {
namespace {

// Example: an information word of 0x8030 gives a capacity of 48 records.
constexpr int kCapacityMask = 0x7FFF;  // information word bits 0-14; bit 15 is the wrap flag

// The records of an entry that hold a whole layout, in the order read.
std::vector<const uint8_t*> Records(const TTariffEntry& e, int journal) {
  // Returns no records at all when the buffer is null or the device's record size is smaller than
  // this journal's layout. For example, zones with a record size of 5 are refused because a zone
  // needs 6. Each pointer steps by the device's record size, so any bytes past the layout are
  // passed over.
  std::vector<const uint8_t*> out;
  const uint8_t* records = e.records;
  const int size = e.recordSize;
  if (!records || size < kTariffRecordBytes[journal]) return out;
  for (int i = 0; i < e.count; ++i) out.push_back(records + static_cast<size_t>(i) * size);
  return out;
}

std::vector<const uint8_t*> WrittenOrder(std::vector<const uint8_t*> records) {
  // The device answers newest first. Reversing the list restores the order in which the records
  // were written.
  std::reverse(records.begin(), records.end());
  return records;
}

// Writes each value's low 8 bits from offset `at` onward. The caller must make sure the record
// fits, which RecordsOf does through its `fits` check.
void Put(std::vector<uint8_t>& out, size_t at, std::initializer_list<int> bytes) {
  for (int b : bytes) out[at++] = static_cast<uint8_t>(b);
}

}  // namespace

// A record size of 0 keeps the default from kTariffRecordBytes. The capacity drops the wrap flag.
TTariffLayout LayoutOf(const TTariffProgram& program) {
  TTariffLayout layout;
  layout.powerPeriod = program.powerPeriod;
  for (int i = 0; i < IO_TARIFF_KINDS; ++i) {
    const TTariffEntry& e = program.entries[i];
    if (e.recordSize) layout.recordSize[i] = e.recordSize;
    layout.capacity[i] = e.infoWord & kCapacityMask;
  }
  return layout;
}

TTariffSchedule ScheduleFromProgram(const TTariffProgram& program) {
  TTariffSchedule s;
  // The power limit is a 24-bit little-endian value in bytes 3 to 5. For example, 70 11 01 gives
  // 0x011170, which is 70000. Exceptional days are not reversed.
  for (const uint8_t* r : WrittenOrder(Records(program.entries[kZones], kZones)))
    s.zones.push_back({r[0], r[1], r[2], static_cast<int>(LoadLe24(&r[3]))});
  for (const uint8_t* r : WrittenOrder(Records(program.entries[kSchemes], kSchemes)))
    s.schemes.push_back({{r[0], r[1], r[2]}});
  for (const uint8_t* r : WrittenOrder(Records(program.entries[kSeasons], kSeasons)))
    s.seasons.push_back({r[0], r[1], r[2]});
  for (const uint8_t* r : Records(program.entries[kExceptionalDays], kExceptionalDays))
    s.days.push_back({r[0], r[1], r[2], r[3]});
  return s;
}

TTariffRecords RecordsOf(const TTariffSchedule& schedule, const TTariffLayout& layout) {
  TTariffRecords out;
  // Sets the count even when the record size is too small to hold the fields. A negative size is
  // clamped to 0, which gives an empty buffer.
  const auto make = [&](int journal, size_t count) {
    out.count[journal] = static_cast<int>(count);
    out.bytes[journal].assign(count * static_cast<size_t>(std::max(layout.recordSize[journal], 0)), 0);
  };
  const auto at = [&](int journal, size_t i) { return i * static_cast<size_t>(layout.recordSize[journal]); };
  // A journal that fails this check keeps a buffer of zeros of the right length, with none of its
  // fields written.
  const auto fits = [&](int journal) { return layout.recordSize[journal] >= kTariffRecordBytes[journal]; };
  make(kZones, schedule.zones.size());
  make(kSchemes, schedule.schemes.size());
  make(kSeasons, schedule.seasons.size());
  make(kExceptionalDays, schedule.days.size());
  if (fits(kZones))
    for (size_t i = 0; i < schedule.zones.size(); ++i) {
      const TTariffZone& z = schedule.zones[i];
      // Only the low 24 bits are stored. For example, 9999999 is 0x98967F and is written as 7F 96
      // 98.
      const auto limit = static_cast<uint32_t>(z.limit);
      Put(out.bytes[kZones], at(kZones, i),
          {z.hour, z.minute, z.tariff, int(limit & 0xFF), int(limit >> 8 & 0xFF), int(limit >> 16 & 0xFF)});
    }
  if (fits(kSchemes))
    for (size_t i = 0; i < schedule.schemes.size(); ++i) {
      const auto& f = schedule.schemes[i].firstZone;
      Put(out.bytes[kSchemes], at(kSchemes, i), {f[0], f[1], f[2]});
    }
  if (fits(kSeasons))
    for (size_t i = 0; i < schedule.seasons.size(); ++i) {
      const TTariffSeason& s = schedule.seasons[i];
      Put(out.bytes[kSeasons], at(kSeasons, i), {s.day, s.month, s.scheme});
    }
  if (fits(kExceptionalDays))
    for (size_t i = 0; i < schedule.days.size(); ++i) {
      const TExceptionalDay& d = schedule.days[i];
      Put(out.bytes[kExceptionalDays], at(kExceptionalDays, i), {d.day, d.month, d.year, d.dayType});
    }
  return out;
}

// The record pointers point into `records.bytes`, and an empty journal gets a null pointer. Both
// count and toWrite are set to the record count. The narrowing casts truncate counts above 65535
// and sizes above 255.
TTariffProgram ProgramOver(TTariffRecords& records, const TTariffLayout& layout) {
  TTariffProgram p{};
  p.powerPeriod = layout.powerPeriod;
  for (int i = 0; i < IO_TARIFF_KINDS; ++i) {
    TTariffEntry& e = p.entries[i];
    e.records = records.bytes[i].empty() ? nullptr : records.bytes[i].data();
    e.count = static_cast<uint16_t>(records.count[i]);
    e.toWrite = static_cast<uint16_t>(records.count[i]);
    e.recordSize = static_cast<uint8_t>(layout.recordSize[i]);
    e.kind = static_cast<uint32_t>(kTariffJournalCodes[i]);
  }
  return p;
}

bool SameRecords(const TTariffSchedule& meant, const TTariffSchedule& held) {
  // Uses the default layout, so the two schedules are compared at the standard record sizes
  // whatever the device announced.
  const TTariffLayout layout;
  TTariffRecords a = RecordsOf(meant, layout);
  TTariffRecords b = RecordsOf(held, layout);
  const auto sortDays = [](TTariffRecords& r) {
    std::vector<uint8_t>& bytes = r.bytes[kExceptionalDays];
    // Splits the day buffer into 4-byte records, which is the default layout's size. Sorting them
    // makes the order in which the days were read irrelevant.
    std::vector<std::array<uint8_t, 4>> days(bytes.size() / 4);
    for (size_t i = 0; i < days.size(); ++i) std::copy_n(bytes.begin() + long(4 * i), 4, days[i].begin());
    std::sort(days.begin(), days.end());
    for (size_t i = 0; i < days.size(); ++i) std::copy_n(days[i].begin(), 4, bytes.begin() + long(4 * i));
  };
  sortDays(a);
  sortDays(b);
  return a.bytes == b.bytes && a.count == b.count;
}

// Tariff 1 until 23:59 on every day type, with one season ending on 31 December.
TTariffSchedule OneTariffSchedule() {
  TTariffSchedule s;
  s.zones.push_back(TTariffZone{23, 59, 1, 0});
  s.schemes.push_back(TTariffScheme{{0, 0, 0}});
  s.seasons.push_back(TTariffSeason{31, 12, 0});
  s.days.push_back(TExceptionalDay{0, 0, 0, 0});  // the library writes one empty day record
  return s;
}

}  // namespace morvell
