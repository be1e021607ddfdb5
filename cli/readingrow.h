// The columns of one `read`: the time, the address, then the values of the
// blocks in the mask, decoded with the library.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "io4710.h"
#include "programtables.h"
#include "row.h"

namespace morvell::cli {

// ISO 8601 local time with milliseconds and the UTC offset:
// 2026-12-13T09:05:01.250+03:00.
std::string IsoLocalTime(std::chrono::system_clock::time_point when);

// A device time (seconds since 2000, and 1/256 s when `fraction` >= 0) as
// 2026-12-13T09:05:01 or 2026-12-13T09:05:01.500; empty for 0 seconds.
std::string DeviceTimeText(uint32_t seconds, int fraction);

// The row of one read of `address` with `mask`, at `when`.
Row ReadingRow(std::chrono::system_clock::time_point when, int address, uint32_t mask,
               const TSensorType& identity, const DisplayRecord& record);

}  // namespace morvell::cli
