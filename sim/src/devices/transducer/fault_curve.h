#pragma once
// The fault curve the transducer recorded (command 35): samples of the three
// phase voltages and currents, 12 bytes each (s16 voltage A, current A,
// voltage B, current B, voltage C, current C), a few periods of a fault in
// which the current of phase A rises.
#include <cstdint>
#include <optional>

#include "line/bytes.h"

namespace morvell::sim::transducer {

inline constexpr uint16_t kCurveSamples = 1024;      // what the store holds
inline constexpr uint16_t kCurveAnswerSamples = 20;  // what one answer carries

// 20 samples from `start`; nothing when they lie beyond the store.
std::optional<Bytes> curveAnswer(uint16_t start);

}  // namespace morvell::sim::transducer
