// Whether a schedule may be written: zones, schemes and seasons checked in
// a fixed order, the first fault named by its message (a fixed text, the
// record's label and its 0-based index). Exceptional days are checked only
// for empty fields.
#pragma once

#include <optional>
#include <string>

#include "tariffschedule.h"

namespace morvell {

// The first fault's message (UTF-8), or nothing when the schedule passes.
std::optional<std::string> CheckTariffSchedule(const TTariffSchedule& schedule);

// The first journal whose records would not fit the device's capacity
// ("Записей больше, чем вмещает журнал: " and the journal's name).
std::optional<std::string> CheckTariffCapacity(const TTariffSchedule& schedule, const TTariffLayout& layout);

}  // namespace morvell
