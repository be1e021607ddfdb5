// How the program shows dates, times, device timestamps, measured
// quantities and journal names. Numbers are always written with '.' as the
// decimal point, whatever the user's locale.
#pragma once

#include "io4710/decode.h"
#include "io4710/timeconv.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace morvell {

// printf-style formatting in the C locale.
QString FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "dd/mm/yyyy hh:mm:ss", with ":mmm" milliseconds, and "hh:mm:ss".
QString ShortDateTime(const TSystemTime& time);
QString ShortDateTimeMs(const TSystemTime& time);
QString TimeText(const TSystemTime& time);

// Month names 1..12 (nominative: empty for any other value; genitive:
// " N " for any other value N) and weekday names 0 (Sunday) .. 6.
QString MonthName(int month);
QString MonthNameGenitive(int month);
QString WeekdayName(int dayOfWeek);

// "05 Марта 2008 года, Среда". A day of week above 6 is first set to 0
// (Sunday) in `time`. The long forms fail (nothing) when the text with its
// terminating zero does not fit `capacity` characters; a negative capacity
// means no limit.
std::optional<QString> LongDate(TSystemTime& time, int capacity = -1);
std::optional<QString> LongDateTime(TSystemTime& time, int capacity = -1);
std::optional<QString> LongDateTimeMs(TSystemTime& time, int capacity = -1);

// A 5-byte device timestamp (seconds since 2000, little-endian, then 1/256
// seconds): "05 Март 2008  14.02.09:500"; an empty text for 0 seconds.
QString DeviceTimestampText(const uint8_t raw[5]);
QString DeviceTimestampText(uint32_t seconds, uint8_t fraction);

// Display names of the transducer's journals by journal code.
QString JournalName(int code);

// Measured quantities from raw values (converted by the library) ...
QString PhaseCurrentText(uint32_t raw);
QString AnalogCurrentText(uint32_t raw, int32_t range);
QString VoltageText(uint32_t raw);
QString ActivePowerText(int32_t raw);
QString ActivePower05Text(int32_t raw);
QString ReactivePowerText(int32_t raw);
QString ActivePowerSumText(int32_t raw, const TSensorType& identity);
QString ReactivePowerSumText(int32_t raw, const TSensorType& identity);
QString FrequencyText(uint32_t raw, const TSensorType& identity);
QString CosFiText(int32_t first, int32_t second, int32_t third);
QString CosText(int32_t raw);
QString JournalPowerText(int32_t raw);
QString EnergyText(uint32_t raw);

// ... and from values already converted.
QString AmperesText(double amperes);            // "%1.3f"
QString MilliamperesText(double milliamperes);  // "%1.2f"
QString VoltsText(double volts);                // "%3.1f"
QString PowerText(double watts);                // "%3.1f"
QString FinePowerText(double watts);            // "%3.2f", high-resolution and summed powers
QString HertzText(double hertz);                // "%2.3f"
QString PowerFactorText(double factor);         // "%1.3f"
QString NetworkQuantityText(double value);      // "%4.2f", calculated network quantities

}  // namespace morvell
