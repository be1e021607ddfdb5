#pragma once
// What a transducer on the test stand measures. A reference transducer
// reads the stand exactly. Any other reads each quantity as the stand's
// truth × word ÷ true word of its coefficient block: the current with word 0
// (word 3 below 60 % of the nominal current: range 2), the voltage with
// word 1, the powers with word 2 (word 4 in range 2, unless the firmware
// tunes its phase delay); a zero word reads 0. Phase-tuning firmware reads
// the angle low by its phase error and late by the delay its word 4 sets;
// the powers follow from the stand's voltage and current and that angle.
// The frequency goes with true ÷ word on firmware that counts periods,
// with word ÷ true on the others.
#include <array>

#include "devices/transducer/coefficient_truth.h"
#include "devices/transducer/coefficients.h"
#include "devices/transducer/measurements.h"
#include "devices/transducer/transducer_model.h"
#include "stand/stand.h"

namespace morvell::sim::transducer {

struct StandReadings {
  std::array<PhaseValues, 3> phases{};  // phases the input board lacks read 0
  double frequency = 0;                 // Hz
};

StandReadings exactReadings(const StandState& stand, const ModelTraits& traits);
StandReadings coefficientReadings(const StandState& stand, const CoefficientBlock& block, const CoefficientTruth& truth,
                                  const ModelTraits& traits);

// The angle of one sample period at 50 Hz, radians.
double sampleAngle(double samplingRate);
// The delay D (samples, 0..0.5) that a phase delay word sets at sample angle
// `w`: the inverse of K = −65536·(1 − D)·(c − s)/2, c = (1 − 2D)·cos w,
// s = √((1 − 2D)²·cos² w + 4D(1 − D)). Words beyond the largest (16384, D = 0.5) give 0.5.
double phaseDelaySamples(double word, double w);

}  // namespace morvell::sim::transducer
