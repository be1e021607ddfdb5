// The steps before a transducer window opens: the address asked, the
// identity read on channel A and, for a command that only some variants
// carry, checked against the command's capability. A folder puts them into
// its command rows (`TCommandOpening::ask`).
#pragma once

#include "core/windowregistry.h"
#include "devices/devicecatalogue.h"

#include <functional>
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

// The row step of AskDeviceFor: the chosen device put into the request.
std::function<bool(TOpenRequest&)> AskDeviceStep(TCapability capability);

// Asks the address and reads the identity on channel A into the request;
// false when the question was cancelled or the device did not answer (told).
bool AskIdentifiedDevice(TOpenRequest& request);

// AskIdentifiedDevice, then the variant and curve checks of the curve
// windows (each tells its refusal); `model18` accepts a 4710-18 of any variant.
bool AskCurveDevice(TOpenRequest& request, bool model18);

}  // namespace morvell
