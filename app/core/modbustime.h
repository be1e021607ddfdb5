// The packed time of journal records, profile records and alarm clocks.
#pragma once

#include "io4710/timeconv.h"

#include <cstdint>

namespace morvell {

#pragma pack(push, 1)
// 7 bytes: milliseconds within the minute (little-endian), minutes (bits
// 0-5), hours (bits 0-4), day (bits 0-4) with day of week (bits 5-7),
// month (bits 0-3), year - 2000 (bits 0-6).
struct TModbusTime {
  uint8_t bytes[7];
};
#pragma pack(pop)
static_assert(sizeof(TModbusTime) == 7, "packed time is 7 bytes");

// Unpacks into a system time record (the bits outside the fields ignored).
TSystemTime UnpackModbusTime(const TModbusTime& packed);
TSystemTime UnpackModbusTime(const uint8_t* bytes7);

// Packs a system time record (fields cut to their bits).
TModbusTime PackModbusTime(const TSystemTime& time);

// The day of the week of a calendar date, 0 = Sunday (proleptic Gregorian).
int CalendarDayOfWeek(int year, int month, int day);

// Builds a packed time to send: every bit outside the fields 0 and the day
// of the week taken from the calendar, whatever `time` says.
TModbusTime BuildModbusTime(const TSystemTime& time);

}  // namespace morvell
