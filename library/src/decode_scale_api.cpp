// Exported scale functions.
#include <cmath>

#include "decode_scale.h"
#include "io4710/decode.h"

namespace {

using io4710::decode::truncateToInt;
using io4710::identity::fromRecord;

// Sums are in hundredths on devices with finer sums and in tenths otherwise. A null identity takes
// tenths.
double sumScale(const TSensorType* identity) {
  return identity && io4710::decode::hasFineSums(fromRecord(*identity)) ? 0.01 : 0.1;
}

}  // namespace

// The plain converters scale by a fixed power of ten, and the 05 forms by a step ten times finer.
// For example, raw 2205 is 220.5 V plain and 22.05 V through datGetTrueVoltage05.
double datGetTrueCurrent(uint32_t raw) { return raw * 0.001; }
double datGetTrueVoltage(uint32_t raw) { return raw * 0.1; }
double datGetTrueCurrent05(uint32_t raw) { return raw * 0.0001; }
double datGetTrueVoltage05(uint32_t raw) { return raw * 0.01; }
double datGetTruePowerActive(int32_t raw) { return raw * 0.1; }
double datGetTruePowerReactive(int32_t raw) { return raw * 0.1; }
double datGetTrueMagazinePower(int32_t raw) { return raw * 0.1; }
double datGetTruePowerActive05(int32_t raw) { return raw * 0.01; }
double datGetTruePowerReactive05(int32_t raw) { return raw * 0.01; }

double datGetTruePowerActiveSum(int32_t raw, const TSensorType* identity) { return raw * sumScale(identity); }
double datGetTruePowerReactiveSum(int32_t raw, const TSensorType* identity) { return raw * sumScale(identity); }
double datGetTrueS(int32_t raw, const TSensorType* identity) { return raw * sumScale(identity); }

// Only the low 16 bits are used, read as signed: raw 0xFC18 gives -1000 * 0.001 = -1.0.
double datGetCos(int32_t raw) { return static_cast<int16_t>(raw) * 0.001; }

// Current and voltage are taken as unsigned 16-bit and power as signed 16-bit, with the plain
// scales. Example: 5000, 2200 and 8800 give 5 A, 220 V and 880 W, so the result is 880 / 1100 =
// 0.8.
double datGetCosFi(int32_t currentRaw, int32_t voltageRaw, int32_t powerRaw) {
  return io4710::decode::powerFactor(static_cast<uint16_t>(currentRaw) * 0.001,
                                     static_cast<uint16_t>(voltageRaw) * 0.1, static_cast<int16_t>(powerRaw) * 0.1);
}

double datGetCosFi2(double current, double voltage, double power) {
  return io4710::decode::powerFactor(current, voltage, power);
}

// The converters back to raw values saturate through truncateToInt. For example, 1.2345 A gives
// 1234.
int32_t datGetUnRealCurrent(double amperes) { return truncateToInt(amperes * 1000); }
int32_t datGetUnRealVoltage(double volts) { return truncateToInt(volts * 10); }
int32_t datGetUnRealPower(double watts) { return truncateToInt(watts * 10); }

// Only the low 16 bits of the raw value are used, and a null identity gives 0.
double datGetTrueFreq(uint32_t raw, const TSensorType* identity) {
  if (!identity) return 0.0;
  return io4710::decode::frequency(static_cast<uint16_t>(raw), fromRecord(*identity));
}

double datGetTrueAnalogCurrent(uint32_t raw, int32_t variant, int32_t kind) {
  return io4710::decode::analogCurrent(static_cast<uint16_t>(raw), variant, kind);
}

int32_t datGetUnRealAnalogCurrent(double milliamperes, int32_t variant, int32_t kind) {
  return io4710::decode::analogCurrentRaw(milliamperes, variant, kind);
}

// Variant 0x18 returns the signed sample unscaled. For other variants, with an input current of 5
// a sample of 16384 gives 16384 * 1.414 * 10 / 32768 ≈ 7.07.
double datGetTrueCurrentForCurve(int32_t raw, const TSensorType* identity) {
  if (!identity) return 0.0;
  const int16_t sample = static_cast<int16_t>(raw);
  if (identity->variant == 0x18) return sample;
  return sample * std::sqrt(2.0) * (2.0 * identity->inputCurrent) / 32768.0;
}

double datGetTrueVoltageForCurve(int32_t raw, const TSensorType* identity) {
  if (!identity) return 0.0;
  const int16_t sample = static_cast<int16_t>(raw);
  if (identity->variant == 0x18) return sample;
  return sample * std::sqrt(2.0) * (1.22 * identity->inputVoltage) / 512.0;
}

// Bit 15 selects range 2, otherwise range 1; all other bits are ignored.
int32_t datGetRangeForCurveValue(int32_t value) { return (value & 0x8000) ? 2 : 1; }
