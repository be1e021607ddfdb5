#pragma once
// Between the exported system time record and the calendar of the device.
#include "io4710/timeconv.h"
#include "timeconv_calendar.h"

namespace io4710::timeconv {

CalendarTime fromSystemTime(const TSystemTime& time);
TSystemTime toSystemTime(const CalendarTime& time);

// Timestamp2000 of a system time, summer time taken back by an hour when
// `dst` is set; IO_TIMESTAMP_INVALID when it cannot be expressed.
uint32_t timestampOf(const TSystemTime& time, bool dst);

// System time of a Timestamp2000, shown an hour later in summer time when
// `dst` is set.
TSystemTime systemTimeOf(uint32_t seconds, bool dst);

}  // namespace io4710::timeconv
