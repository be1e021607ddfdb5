// The step before a transducer window opens: the address asked, the
// identity read on channel A and checked against the command's row.
#pragma once

#include "devices/devicecatalogue.h"

#include <optional>

namespace morvell {

struct TDeviceChoice {
  int address = 0;
  int32_t channel = -1;
  TSensorType identity{};
};

// Asks the address, reads the identity on channel A and checks it against
// the row; nothing after the question was cancelled or the check failed.
std::optional<TDeviceChoice> AskDeviceFor(TCapability capability);

}  // namespace morvell
