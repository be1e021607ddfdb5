// How the program writes dates, times and measured quantities, without Qt:
// UTF-8 std::string, numbers always with '.' as the decimal point. The
// journal records and the profile configuration use it; so can the
// command-line program.
#pragma once

#include <cstdint>
#include <string>

#include "io4710/decode.h"
#include "io4710/timeconv.h"

namespace morvell::plain {

// printf-style formatting in the C locale, whatever the process locale is.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "dd/mm/yyyy hh:mm:ss", with ":mmm" milliseconds, and "hh:mm:ss".
std::string ShortDateTime(const TSystemTime& time);
std::string ShortDateTimeMs(const TSystemTime& time);
std::string TimeText(const TSystemTime& time);

// Month names 1..12 (nominative: empty for any other value; genitive:
// " N " for any other value N) and weekday names 0 (Sunday) .. 6.
std::string MonthName(int month);
std::string MonthNameGenitive(int month);
std::string WeekdayName(int dayOfWeek);
// The month of a timestamp: 1..12 by name, anything else "Bad".
std::string TimestampMonthName(int month);

// "05 Марта 2008 года, Среда", then two blanks and the time (with
// ":mmm" in the Ms form). A day of week above 6 is taken as Sunday. A long
// date that does not fit its 64-character area gives an empty text.
std::string LongDate(const TSystemTime& time);
std::string LongDateTime(const TSystemTime& time);
std::string LongDateTimeMs(const TSystemTime& time);

// Display names of the transducer's journals by journal code.
std::string JournalName(int code);

// Measured quantities from raw values, converted by the library.
std::string PhaseCurrentText(uint32_t raw);                            // "%1.3f"
std::string VoltageText(uint32_t raw);                                 // "%3.1f"
std::string ActivePowerText(int32_t raw);                              // "%3.1f"
std::string ReactivePowerText(int32_t raw);                            // "%3.1f"
std::string ActivePower05Text(int32_t raw);                            // "%3.2f"
std::string FrequencyText(uint32_t raw, const TSensorType& identity);  // "%2.3f"
std::string JournalPowerText(int32_t raw);                             // "%3.1f"

}  // namespace morvell::plain
