// The comparison with a reference transducer: of two devices found, the one
// at the higher address is the reference (equal: the first found); each is
// read on a channel of its own, and the tested values are shown as a
// percentage of the reference's.
#pragma once

#include <optional>
#include <utility>

#include "production/coefficients/passformulas.h"
#include "devices/devicesearch.h"

namespace morvell {

// (reference, tested).
std::pair<TFoundDevice, TFoundDevice> ChooseReference(const TFoundDevice& first, const TFoundDevice& second);

// Both devices read with mask 0x38 (current, voltage, active and reactive
// power per phase); none unless both answered.
struct TComparisonReading {
  TDeviceAverages reference, tested;
};
std::optional<TComparisonReading> ReadComparison(int32_t referenceChannel, int referenceAddress, int32_t testedChannel,
                                                 int testedAddress);

// A channel of the program's own for a found device: its port at its speed,
// or its server's network channel. -1 when it does not open.
int32_t OpenDeviceChannel(const TFoundDevice& device);

}  // namespace morvell
