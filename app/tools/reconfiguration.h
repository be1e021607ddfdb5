// The coefficient reconfiguration of a fixed list of transducers: devices of
// the first list get their voltage words, devices of the second their power
// words (range 1 and range 2) multiplied by 3.733, in the phase groups A, C
// and, on three-phase devices, B. A word already past its limit (or zero)
// counts as done, so a second run changes nothing.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "production/coefficients/coefficientblock.h"

namespace morvell {

inline constexpr std::array<uint32_t, 5> kVoltageReconfigurationList{2842, 2843, 2878, 2879, 2880};
inline constexpr std::array<uint32_t, 10> kPowerReconfigurationList{2842, 2843, 2878, 2879, 2880,
                                                                    2838, 2839, 2841, 2844, 2845};
inline constexpr double kReconfigurationFactor = 3.733;
inline constexpr uint32_t kVoltageLimit = 9000;
inline constexpr uint32_t kPowerLimit = 10000;

// The new block of a device (pure).
struct TReconfiguredBlock {
  TCoefficientBlock block{};
  bool changed = false;  // some group was not done yet
  bool fits = true;      // every new word fits 16 bits
};
TReconfiguredBlock ReconfigureBlock(const TCoefficientBlock& block, bool voltage, bool power, int phaseCount);

struct TReconfigurationOutcome {
  bool ok = false;  // the new block was written and read back
  QString message;  // an error, or the information text on success
};

// The whole sequence for the device at `address`; `activity` is told the busy texts.
TReconfigurationOutcome Reconfigure(int32_t channel, int address,
                                    const std::function<void(const QString&)>& activity = {});

}  // namespace morvell
