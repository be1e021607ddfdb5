// A transducer's tariff schedule as the program edits it: zones, schemes,
// seasons and exceptional days, with the device records they become and the
// records read back from the device. Plain C++, no Qt.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "io4710/tariffs.h"

namespace morvell {

// A field the schedule file left empty (a short or cut line).
inline constexpr int kEmptyField = -1;

struct TTariffZone {
  int hour = 0, minute = 0;  // end of the zone, inclusive
  int tariff = 0;            // 1..12
  int64_t limit = 0;         // power limit in 0.1 W, 24 bits on the device
};

// The first zone of the working day, of Saturday and of Sunday/holiday.
struct TTariffScheme {
  std::array<int, 3> firstZone{};
};

struct TTariffSeason {
  int day = 0, month = 0;  // last day of the season
  int scheme = 0;          // 0-based scheme index
};

struct TExceptionalDay {
  int day = 0, month = 0;
  int year = 0;     // the stored byte: year - 2000 (the file's year + 48, one byte)
  int dayType = 0;  // 0 working day, 1 Saturday, 2 Sunday/holiday
};

struct TTariffSchedule {
  std::vector<TTariffZone> zones;
  std::vector<TTariffScheme> schemes;
  std::vector<TTariffSeason> seasons;
  std::vector<TExceptionalDay> days;
};

// The four tariff journals in the order of the library's tariff program.
enum TTariffJournal { kExceptionalDays = 0, kSeasons = 1, kSchemes = 2, kZones = 3 };
inline constexpr std::array<int, IO_TARIFF_KINDS> kTariffJournalCodes{2, 3, 6, 7};
// Bytes of each layout.
inline constexpr std::array<int, IO_TARIFF_KINDS> kTariffRecordBytes{4, 3, 3, 6};

// What the device said about its journals before a write: record sizes,
// capacities (records) and the power period the write keeps.
struct TTariffLayout {
  std::array<int, IO_TARIFF_KINDS> recordSize = kTariffRecordBytes;
  std::array<int, IO_TARIFF_KINDS> capacity{};
  uint8_t powerPeriod = 0;
};

// The layout a program read by ipcReadTariff announces.
TTariffLayout LayoutOf(const TTariffProgram& program);

// The schedule a program read by ipcReadTariff holds. The device answers
// newest first: zones, schemes and seasons are put back into written order,
// exceptional days stay as read. Records shorter than their layout, and
// counts beyond what the buffer can hold, are not taken.
TTariffSchedule ScheduleFromProgram(const TTariffProgram& program);

// Records of each journal in the device's record sizes (bytes past a
// layout are 0), ready for the library's program.
struct TTariffRecords {
  std::array<std::vector<uint8_t>, IO_TARIFF_KINDS> bytes;
  std::array<int, IO_TARIFF_KINDS> count{};
};
TTariffRecords RecordsOf(const TTariffSchedule& schedule, const TTariffLayout& layout);

// Whether the device holds what was meant: the records of every journal
// byte for byte in written order, the exceptional days in any order (the
// device answers them newest first).
bool SameRecords(const TTariffSchedule& meant, const TTariffSchedule& held);

// The schedule the single tariff leaves: one zone to 23:59 with tariff 1,
// one scheme, one season to 31 December and the empty exceptional-day
// record the library writes.
TTariffSchedule OneTariffSchedule();

// A program over `records` (which must outlive it) with the layout's power
// period, for ipcWriteTariff.
TTariffProgram ProgramOver(TTariffRecords& records, const TTariffLayout& layout);

}  // namespace morvell
