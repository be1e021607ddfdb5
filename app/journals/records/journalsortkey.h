// How a cell of a journal grid sorts: numbers as numbers (a unit after the
// number is allowed: "230.5 V"), the journals' dates and times as points in
// time (short "dd/mm/yyyy hh:mm:ss[:mmm]", long "05 Марта 2008 года, Среда
// 14:05:03", timestamp "5 Март 2008 : 14.5.3", the energy journals'
// day, month and year texts), everything else as text. Empty cells first,
// then numbers, times and texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvell {

struct TJournalSortKey {
  enum class TKind : uint8_t { kEmpty, kNumber, kTime, kText };
  TKind kind = TKind::kEmpty;
  double number = 0;  // kNumber: the value; kTime: milliseconds of a calendar count
  std::string text;   // kText: the cell

  friend bool operator<(const TJournalSortKey& a, const TJournalSortKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.kind == TKind::kText) return a.text < b.text;
    return a.number < b.number;
  }
};

TJournalSortKey JournalSortKey(const std::string& cell);

// A time cell (any of the forms above) in ISO 8601 as spreadsheets read it,
// "2026-11-28 21:44:32.984"; nothing for a cell that is no time.
std::optional<std::string> JournalIsoTime(const std::string& cell);

}  // namespace morvell
