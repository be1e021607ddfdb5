#pragma once
// Conversions between raw device values and engineering values.
#include <cstdint>

#include "identity_record.h"

namespace io4710::decode {

// Truncates toward zero into the 32-bit range; NaN gives 0.
int32_t truncateToInt(double value);

// The power sums and the timestamp block are finer on these devices.
bool hasFineSums(const identity::Identity& id);
// The two-value block of bit 0x2000 carries 24-bit values on these devices.
bool hasWideMinMax(const identity::Identity& id);

double frequency(uint16_t raw, const identity::Identity& id);
double analogCurrent(uint16_t raw, int variant, int kind);
int32_t analogCurrentRaw(double milliamperes, int variant, int kind);
double powerFactor(double current, double voltage, double power);

}  // namespace io4710::decode
