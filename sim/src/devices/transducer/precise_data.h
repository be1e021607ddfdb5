#pragma once
// The answer to command 47: the extended measurement set of the
// high-accuracy firmware, parts chosen by the set mask in parameter byte 0.
#include <array>
#include <cstdint>

#include "devices/transducer/measurements.h"
#include "line/bytes.h"

namespace morvell::sim::transducer {

inline constexpr uint8_t kPreciseDataCommand = 47;

// 0x01 phase records (current 0.1 mA, voltage 0.01 V, powers 0.01 W/var,
// 24 bits each), 0x02 line voltages, 0x04 zero-sequence current and
// voltage, 0x08 apparent powers, 0x10 angles in 0.1 degree (16 bits).
Bytes preciseData(uint8_t mask, const std::array<PhaseValues, 3>& phases);

}  // namespace morvell::sim::transducer
