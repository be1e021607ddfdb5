// The columns of one `read`: the time, the address, then the values of the
// blocks in the mask, named as the recording names them (live/readingcolumns.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "io4710.h"
#include "live/readingcolumns.h"
#include "programtables.h"
#include "row.h"

namespace morvell::cli {

// The time texts of the shared reading columns.
using morvell::DeviceTimeText;
using morvell::IsoLocalTime;

// The row of one read of `address` with `mask`, at `when`.
Row ReadingRow(std::chrono::system_clock::time_point when, int address, uint32_t mask,
               const TSensorType& identity, const DisplayRecord& record);

}  // namespace morvell::cli
