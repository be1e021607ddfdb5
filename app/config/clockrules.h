// The clock windows' rules without device traffic: the lead time of a frame
// at a line speed, the season texts, the difference between the PC's and
// the device's time, the minute synchronisation's progress, and the whole
// second after a reading of the PC's clock.
#pragma once

#include "io4710/timeconv.h"

#include <QDateTime>
#include <QString>

#include <utility>

namespace morvell {

// Milliseconds before a whole second at which a frame of 18 bytes (10 bits
// each) must start to have arrived at that second; 0 for speed 0 and never
// negative.
double LeadTimeMs(uint32_t speed);

// "Март, последнее воскресенье в 2:00"; a month above 12 or a week above 5
// is named "Bad".
QString SeasonText(int month, int week, int hour);
// The summer and winter texts of a season record; both "Переход запрещен."
// when the record's summer month is 0 and `transitionsOffText` is set (the
// device's record), otherwise from bytes 0-2 and 3-5.
std::pair<QString, QString> SeasonTexts(const TSensorSeason& season, bool transitionsOffText);

// "- 0 сек,5 мc": PC minus device within the hour (sign "+" when the device
// is ahead, "-" when behind, a blank when equal); "9999" when the two differ
// in year, month, day or hour.
QString DifferenceText(const TSystemTime& pc, const TSystemTime& device);

// Percent of the minute synchronisation's wait done at second `now` for a
// start at second `start`: the send is at second 59 of the start's minute,
// or of the next minute for a start at 59. 0..100.
int MinuteSyncProgress(int start, int now);

// The PC's local time as a system time record (milliseconds kept).
TSystemTime SystemTimeOf(const QDateTime& local);
// The whole second after `time` (milliseconds 0) by calendar arithmetic,
// without summer time: 23:59:59.5 on 28 February 2024 gives 29 February.
TSystemTime NextWholeSecond(const TSystemTime& time);

}  // namespace morvell
