// The schedule text file: every "ZONE=", "SCHEME=", "SEASON=" and "DAYEX="
// starts one record, whatever stands before it on its line; records of each
// kind are taken in file order. Fields are read by position (see the
// manual): a field is copied from its start for at most its width, up to
// and including its stop character; the next starts one place after it,
// exactly there or at the next non-blank. A field never reads past the end
// of its line: one that starts there, or whose copy does not start with a
// digit, is empty (kEmptyField), which the schedule check refuses.
#pragma once

#include <string_view>

#include "tariffschedule.h"

namespace morvell {

TTariffSchedule ParseTariffSchedule(std::string_view text);

}  // namespace morvell
