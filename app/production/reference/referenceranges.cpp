/*
 * Maps a measured value to the code of the instrument range that should hold it, and a stored
 * speed index to its baud rate. Both lookups are fixed tables; an index outside them gives 0.
 */
#include "referenceranges.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace morvell {
namespace {

// (range, code), largest range first.
using TRanges = std::vector<std::pair<double, int>>;

// Any table value not matched by a case, Voltage33 included, falls through to the 3.3 voltage
// table. Its codes run opposite to its order: 400 V is code 2 and 100 V is code 0.
const TRanges& Ranges(TRangeTable table) {
  static const TRanges voltage31{{220, 0}, {120, 1}, {60, 2}};
  static const TRanges current31{{50, 0}, {10, 1}, {5, 2}, {2.5, 3}, {1, 4}, {0.5, 5}, {0.25, 6}, {0.1, 7}, {0.05, 8}};
  static const TRanges voltage33{{400, 2}, {250, 1}, {100, 0}};
  switch (table) {
    case TRangeTable::Voltage31: return voltage31;
    case TRangeTable::Current31: return current31;
    case TRangeTable::Voltage33: break;
  }
  return voltage33;
}

}  // namespace

int ReferenceRangeCode(TRangeTable table, double value) {
  const TRanges& ranges = Ranges(table);
  int code = ranges.front().second;
  for (const auto& [range, rangeCode] : ranges) {
    // Worked case: Current31 with 5.01 takes 50 (code 0) and 10 (code 1), then stops at 5 < 5.01,
    // so the result is 1. A value of 0.04 passes every range and ends on code 8.
    if (range == 0 || range < value) break;
    code = rangeCode;
  }
  return code;
}

uint32_t ReferenceBaud(int speedIndex) {
  static constexpr std::array<uint32_t, 5> kBauds{9600, 19200, 38400, 57600, 115200};
  if (speedIndex < 0 || speedIndex >= static_cast<int>(kBauds.size())) return 0;
  return kBauds[static_cast<size_t>(speedIndex)];
}

}  // namespace morvell
