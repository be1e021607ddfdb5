// The coefficients a new transducer starts its first adjustment with.
#pragma once

#include "coefficientblock.h"
#include "io4710.h"

namespace morvell {

// Sampling rate of a phase-tuning transducer (its profile constant); 0 for the others.
inline uint32_t SamplingRate(const TSensorType& identity) { return identity.profileConstant; }

// Computes the start block for the identity (32-bit arithmetic, the low 16
// bits of each word kept). No device traffic.
void MakeStartCoefficients(const TSensorType& identity, TCoefficientBlock& block);

}  // namespace morvell
