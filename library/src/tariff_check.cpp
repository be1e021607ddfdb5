/*
 * Decides whether a tariff program may be written, and how many tariffs it uses. consistent()
 * first requires each entry to carry its expected archive kind, and the seasons, schemes and zones
 * to have records of at least the listed size. It then checks zones, schemes against the zone
 * count, and seasons against the scheme count. Only the exceptional days may be empty.
 * highestTariff() scans the zone records for the tariff count to program.
 */
#include "tariff_check.h"

#include <cstddef>

namespace io4710::tariff {
namespace {

// Records are packed back to back at the entry's own recordSize, which may exceed the least size.
const uint8_t* record(const TTariffEntry& e, int i) { return e.records + static_cast<size_t>(i) * e.recordSize; }

bool entryUsable(const TTariffEntry& e, int position) {
  return e.kind == kKinds[position] && e.toWrite > 0 && e.records && e.recordSize >= kRecordSizes[position];
}

// Called only after entryUsable, so toWrite > 0 and last is set when the loop ends.
bool zonesConsistent(const TTariffEntry& zones) {
  int previous = 0;  // minutes since midnight; each day list starts afresh after 23:59
  const uint8_t* last = nullptr;
  for (int i = 0; i < zones.toWrite; ++i) {
    last = record(zones, i);
    const int hour = last[0], minute = last[1], tariffNumber = last[2];
    if (hour > 23 || minute > 59) return false;
    if (tariffNumber < 1 || tariffNumber > 12) return false;
    const int time = hour * 60 + minute;
    if (time < previous) return false;
    // After 23:59 the order starts over for the next day list. For example, 08:00, 23:59, 07:00,
    // 23:59 passes: 480, 1439 then 0, 420, 1439.
    previous = time == 23 * 60 + 59 ? 0 : time;
  }
  // The last zone must end the day at 23:59.
  return last[0] == 23 && last[1] == 59;
}

// Each of a scheme record's first three bytes must be below the number of zone records; with 4
// zones, values 0..3 pass and 4 fails.
bool schemesConsistent(const TTariffEntry& schemes, int zoneCount) {
  for (int i = 0; i < schemes.toWrite; ++i)
    for (int k = 0; k < 3; ++k)
      if (record(schemes, i)[k] > zoneCount - 1) return false;
  return true;
}

bool seasonsConsistent(const TTariffEntry& seasons, int schemeCount) {
  int previous = 0;
  const uint8_t* last = nullptr;
  for (int i = 0; i < seasons.toWrite; ++i) {
    last = record(seasons, i);
    const int day = last[0], month = last[1], scheme = last[2];
    if (day > 31 || month > 12) return false;
    // month*32+day orders dates within and across months: 1 March gives 97, and 31 December gives
    // 415. Unlike the zones, the order never restarts.
    const int date = month * 32 + day;
    if (date < previous) return false;
    previous = date;
    if (scheme > schemeCount - 1) return false;
  }
  // The season list must end on 31 December.
  return last[0] == 31 && last[1] == 12;
}

}  // namespace

// Seasons through Zones must be non-empty, which keeps the last-record checks below off null. The
// exceptional days may be empty, but once used they need records of at least 4 bytes.
bool consistent(const TTariffProgram& p) {
  for (int i = Seasons; i <= Zones; ++i)
    if (!entryUsable(p.entries[i], i)) return false;
  const TTariffEntry& days = p.entries[ExceptionalDays];
  if (days.kind != kKinds[ExceptionalDays] || (days.toWrite > 0 && (!days.records || days.recordSize < 4)))
    return false;
  return zonesConsistent(p.entries[Zones]) && schemesConsistent(p.entries[Schemes], p.entries[Zones].toWrite) &&
         seasonsConsistent(p.entries[Seasons], p.entries[Schemes].toWrite);
}

// Byte 2 of each zone record is its tariff. Zones with tariffs 1, 3 and 2 give 3, and an empty
// zone list gives 0.
int highestTariff(const TTariffProgram& p) {
  const TTariffEntry& zones = p.entries[Zones];
  int highest = 0;
  for (int i = 0; i < zones.toWrite; ++i)
    if (record(zones, i)[2] > highest) highest = record(zones, i)[2];
  return highest;
}

}  // namespace io4710::tariff
