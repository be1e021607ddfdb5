// The quantities of one device read as named columns with their units: the
// one naming that the command line's `read`, the recording and the trends
// share. Plain C++ without Qt (morvell_live_model).
#pragma once

#include "io4710.h"
#include "live/displayrecord.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace morvell {

enum class TColumnKind { Number, Integer, Text };

// The measurement page a quantity belongs to (the trend tree's middle level).
enum class TColumnGroup { Phases, Integrated, Energy, Status, Fixed, Other, Network, LineVoltages };

struct TReadingColumn {
  std::string name;       // "I_A", "P_sum", …
  const char* unit = "";  // "A", "V", "W", "var", "Hz", "mA"; empty for counts, bytes and times
  TColumnGroup group = TColumnGroup::Other;
  TColumnKind kind = TColumnKind::Number;
  double number = 0;      // Number (and Integer, converted)
  int64_t integer = 0;    // Integer
  int decimals = 0;       // Number: the device's resolution
  std::string text;       // Text

  // A quantity that can be drawn on a time axis.
  bool Plottable() const { return kind != TColumnKind::Text; }
  double Value() const { return kind == TColumnKind::Integer ? static_cast<double>(integer) : number; }
};

// The columns of one read with `mask`, in the order of the mask's bits.
// Blocks outside the mask give no columns; bit 0x1000 is never requested.
std::vector<TReadingColumn> ReadingColumns(uint32_t mask, const TSensorType& identity, const TDisplayRecord& record);

// Every column any read can give, in order (a header for reads of any mask).
const std::vector<TReadingColumn>& AllReadingColumns();

// The value as the command line and the recording write it: C-locale
// decimals for numbers, the text as it stands.
std::string ColumnValueText(const TReadingColumn& column);

// The header of a column: "I_A (A)", or the name alone without a unit.
std::string ColumnHeader(const std::string& name, const char* unit);

// ISO 8601 local time with milliseconds and the UTC offset:
// 2026-12-13T09:05:01.250+03:00.
std::string IsoLocalTime(std::chrono::system_clock::time_point when);

// A device time (seconds since 2000, and 1/256 s when `fraction` >= 0) as
// 2026-12-13T09:05:01 or 2026-12-13T09:05:01.500; empty for 0 seconds.
std::string DeviceTimeText(uint32_t seconds, int fraction);

}  // namespace morvell
