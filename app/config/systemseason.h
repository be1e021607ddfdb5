// The PC's summer and winter transitions as a device season record, taken
// from a time zone's transitions of one year: month, week of the month (1..4,
// 5 for the last such weekday of the month) and the hour of the local clock
// just before the change. A zone without summer time gives all zeros.
#pragma once

#include "io4710/identity.h"
#include "io4710/timeconv.h"

#include <QTimeZone>

namespace morvell {

TSensorSeason SystemSeason(const QTimeZone& zone, int year);
// The system time zone's rule for the current year.
TSensorSeason CurrentSystemSeason();

// The record the set writes: the PC's rule when the device is to make the
// transitions; otherwise the summer bytes cleared for the 0x17 series (its
// winter bytes stay) and every byte cleared for the others.
TSensorSeason SeasonForSet(const TSensorSeason& pc, bool transitions, const TSensorType& identity);

}  // namespace morvell
