// The 7-byte packed time of journal records, profile records and alarm
// clocks, without Qt (the program's core has its own for its windows).
#pragma once

#include <cstdint>

#include "io4710/timeconv.h"

namespace morvell::plain {

#pragma pack(push, 1)
// Milliseconds within the minute (little-endian), minutes (bits 0-5), hours
// (bits 0-4), day (bits 0-4) with day of week (bits 5-7), month (bits 0-3),
// year - 2000 (bits 0-6).
struct TModbusTime {
  uint8_t bytes[7];
};
#pragma pack(pop)
static_assert(sizeof(TModbusTime) == 7, "packed time is 7 bytes");

constexpr size_t kModbusTimeSize = sizeof(TModbusTime);

// Unpacks 7 bytes into a system time record (bits outside the fields ignored).
TSystemTime UnpackModbusTime(const uint8_t* bytes7);

}  // namespace morvell::plain
