/*
 * Turns averaged device readings, plus optional reference readings, into new coefficient words for
 * three adjustment passes: range 1, range 2 and phase delay. Each Compute function copies the
 * input block into a TPassOutcome and then runs its checks in a fixed order. A reference with no
 * readings fails first, then the zero test, then the ±10 % voltage test. After that it rescales
 * the words of each present phase and zeroes those of absent phases. The first failure sets its
 * code and returns at once. Store and Fits turn any value that is not finite, is negative or
 * exceeds 65535 into code 6, with one error log line and one message.
 */
#include "passformulas.h"

#include <cmath>
#include <cstdio>

#include "coefficienttexts.h"
#include "startcoefficients.h"

namespace morvell {
namespace {

using namespace coefficienttexts;

// kOmegaSamples is 100π; dividing it by the sampling rate gives w, the radians per sample used by
// the phase pass.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kOmegaSamples = 314.1592653589793;

// %.15g drops trailing zeros, so 57.7 prints as "57.7" and 5.0 as "5", which is the form the log
// lines expect.
std::string Num(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// A coefficient that fits its 16-bit word, or none.
std::optional<uint16_t> Fits(double v) {
  // The cast truncates any fraction; callers pass values already rounded by RoundUpHalf or trunc.
  if (!std::isfinite(v) || v < 0 || v > 65535) return std::nullopt;
  return static_cast<uint16_t>(v);
}

TPassOutcome Failed(int code, TPassOutcome out) {
  out.code = code;
  return out;
}

// Ends the pass with code 6 and its error log line when `v` does not fit.
bool Store(TPassOutcome& out, int group, int word, double v) {
  const auto fitted = Fits(v);
  if (!fitted) {
    out.errorLog.push_back(std::string(kOutOfRange) + " " + Num(v));
    out.messages.push_back(kOutOfRange);
    out.code = kPassOutOfRange;
    return false;
  }
  // The fitted value goes into out.block, never into the caller's input block.
  SetGroupWord(out.block, group, word, *fitted);
  return true;
}

double NominalVoltage(const TSensorType& id) { return id.inputVoltage; }

}  // namespace

// Phase 0 (A) is always present, phase 1 (B) only with three phases, and phase 2 (C) unless there
// is one phase, so a two-phase device has A and C.
bool HasPhase(int p, int phases) { return p == 0 || (p == 1 && phases == 3) || (p == 2 && phases != 1); }

// Rounds even exact values up: 10.2 gives 11, 10.6 gives 12, and an exact 10000 gives 10001.
double RoundUpHalf(double x) { return std::ceil(x + 0.5); }

// For these model bytes ComputeRange1 divides the frequency word by the reference/device ratio
// instead of multiplying by it.
bool PeriodFlag(uint8_t m) {
  switch (m) {
    case 0x00: case 0x03: case 0x04: case 0x05: case 0x06: case 0x17: case 0x18: case 0x21: return true;
    default: return false;
  }
}

// A zero current, voltage or active power on any present phase fails the test; zeros on absent
// phases are ignored.
bool ZeroTest(const TDeviceAverages& d, int phases) {
  for (int p = 0; p < 3; ++p)
    if (HasPhase(p, phases) && (d.Current(p) == 0 || d.Voltage(p) == 0 || d.Active(p) == 0)) return false;
  return true;
}

bool VoltageTest(const TDeviceAverages& d, double expected, int phases) {
  // The tolerance is 10 % of the expected voltage: 60 gives 6, so 54 to 66 passes and 53.9 fails.
  const double delta = expected * 0.01 * 10;
  // Two phases are A and C.
  for (int p = 0; p < 3; ++p) {
    // For one to three phases this picks the same phases as HasPhase.
    const bool tested = p == 0 || (p == 2 && phases >= 2) || (p == 1 && phases == 3);
    if (tested && (d.Voltage(p) < expected - delta || d.Voltage(p) > expected + delta)) return false;
  }
  return true;
}

// A delay of 0 returns 0 and adds kDZero to the messages when a vector is given.
double PhaseDelayCoefficient(double d, double w, std::vector<std::string>* messages) {
  if (d == 0) {
    if (messages) messages->push_back(kDZero);
    return 0;
  }
  // With w = 100π/3200 ≈ 0.0982 and a delay of 0.5° (d ≈ 0.0889 samples), the result is about
  // 5328.70. When the square root's argument goes negative the result is not a number.
  const double c = (1 - 2 * d) * std::cos(w);
  const double s = std::sqrt((1 - 2 * d) * (1 - 2 * d) * std::cos(w) * std::cos(w) + 4 * d * (1 - d));
  return -65536 * (1 - d) * (c - s) / 2;
}

TPassOutcome ComputeRange1(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& dev,
                           const std::optional<TReferenceAverages>& ref) {
  TPassOutcome out;
  out.block = block;
  const int phases = id.phaseCount;
  // Without a reference, frequency stays 0, so the check below always ends such a pass with code
  // 5.
  double current = id.inputCurrent, voltage = NominalVoltage(id), power = current * voltage, frequency = 0;
  if (ref) {
    voltage = ref->voltage;
    current = ref->current;
    power = ref->power[0];
    frequency = ref->frequency;
    out.adjustLog.push_back(std::string(kRange1Values) + Num(voltage) + kI + Num(current) + kPa + Num(power) + kFreq +
                            Num(frequency) + kArc + Num(ref->angle));
    // A reference that produced no readings fails with code 4, after its values have been logged.
    if (ref->count == 0) return Failed(kPassNoReference, out);
  }
  if (!ZeroTest(dev, phases)) return Failed(kPassZeroTest, out);
  if (!VoltageTest(dev, voltage, phases)) return Failed(kPassVoltageTest, out);

  const double deviceFrequency = dev.Frequency();
  const bool period = PeriodFlag(id.variant);
  // K starts from the frequency word of the input block.
  double k = BlockWord(block, kFrequencyCoefficientAt);
  auto frequencyError = [&](double shownK) {
    out.errorLog.push_back(std::string(kFreqZero) + kFreqPlain + Num(frequency) + kBuildFreq + Num(deviceFrequency) +
                           kKFreq + Num(shownK) + kIsPeriod + (period ? "1" : "0"));
    return Failed(kPassFrequency, out);
  };
  // No reference frequency (or a device that reads none) leaves nothing to scale by.
  if (deviceFrequency == 0 || !(frequency > 0) || !std::isfinite(frequency)) return frequencyError(k);
  if (period) {
    // Example with K = 0x4000 = 16384, reference 50 and device 50.5. The period branch gives 16384
    // / (50/50.5) = 16547.84, then ceil(16548.34) = 16549. The other branch gives trunc(16384 × 50
    // / 50.5) = 16221.
    k = RoundUpHalf(k / (frequency / deviceFrequency));
    out.adjustLog.push_back(std::string(kBuiltFreq) + Num(deviceFrequency) + kDevFreq + Num(k));
  } else {
    k = std::trunc(k * frequency / deviceFrequency);
  }
  // A K that scales to 0, for example from a zero input word, takes the frequency-error path.
  if (k == 0) return frequencyError(k);
  const auto fitted = Fits(k);
  if (!fitted) {
    out.errorLog.push_back(std::string(kOutOfRange) + " " + Num(k));
    out.messages.push_back(kOutOfRange);
    return Failed(kPassOutOfRange, out);
  }
  SetBlockWord(out.block, kFrequencyCoefficientAt, *fitted);

  for (int p = 0; p < 3; ++p) {
    if (!HasPhase(p, phases)) {
      // An absent phase gets its three range-1 words zeroed.
      for (int word : {kCurrent1, kVoltage, kPower1}) SetGroupWord(out.block, p, word, 0);
      continue;
    }
    // Each word is scaled by the ratio of reference to device reading and rounded up. For example,
    // 10000 × 5 / 4.9 = 10204.08 becomes 10205. The || chain stops at the first word that does not
    // fit, and Store has already set code 6 by then.
    if (!Store(out, p, kCurrent1, RoundUpHalf(GroupWord(block, p, kCurrent1) * current / dev.Current(p))) ||
        !Store(out, p, kVoltage, RoundUpHalf(GroupWord(block, p, kVoltage) * voltage / dev.Voltage(p))) ||
        !Store(out, p, kPower1, RoundUpHalf(GroupWord(block, p, kPower1) * power / dev.Active(p))))
      return out;
  }
  out.code = kPassOk;
  return out;
}

TPassOutcome ComputeRange2(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& dev,
                           const std::optional<TReferenceAverages>& ref, int divisor) {
  TPassOutcome out;
  out.block = block;
  const int phases = id.phaseCount;
  // A divisor of 0 is treated as 1.
  if (divisor == 0) divisor = 1;
  double current = static_cast<double>(id.inputCurrent) / divisor, voltage = NominalVoltage(id);
  std::array<double, 3> power{};
  if (ref) {
    voltage = ref->voltage;
    current = ref->current;
    power = ref->power;
    out.adjustLog.push_back(std::string(kRange2Values) + kI + Num(current) + kPaa + Num(power[0]) + kPab +
                            Num(power[1]) + kPac + Num(power[2]));
    if (ref->count == 0) return Failed(kPassNoReference, out);
  } else {
    // Without a reference, each phase's expected power is the divided current times that phase's
    // own device voltage.
    for (int p = 0; p < 3; ++p) power[static_cast<size_t>(p)] = current * dev.Voltage(p);
  }
  if (!ZeroTest(dev, phases)) return Failed(kPassZeroTest, out);
  if (!VoltageTest(dev, voltage, phases)) return Failed(kPassVoltageTest, out);
  // A phase-tuning device, one with a non-zero sampling rate, keeps its word 4 here, because the
  // phase pass is what sets it.
  const bool phaseTuning = SamplingRate(id) != 0;
  for (int p = 0; p < 3; ++p) {
    if (!HasPhase(p, phases)) {
      SetGroupWord(out.block, p, kCurrent2, 0);
      if (!phaseTuning) SetGroupWord(out.block, p, kPower2, 0);
      continue;
    }
    // Range 2 truncates rather than rounding up. For example, current 1 against a device reading
    // of 1.02 turns 10000 into trunc(9803.9) = 9803.
    if (!Store(out, p, kCurrent2, std::trunc(current / dev.Current(p) * GroupWord(block, p, kCurrent2)))) return out;
    if (!phaseTuning &&
        !Store(out, p, kPower2, std::trunc(power[static_cast<size_t>(p)] / dev.Active(p) * GroupWord(block, p, kPower2))))
      return out;
  }
  out.code = kPassOk;
  return out;
}

TPassOutcome ComputePhase(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& dev,
                          const std::optional<TReferenceAverages>& ref) {
  TPassOutcome out;
  out.block = block;
  const int phases = id.phaseCount;
  // Without a reference the pass uses the nominal voltage and an angle of 60 degrees.
  double voltage = NominalVoltage(id), angle = 60.0;
  if (ref) {
    angle = ref->angle;
    voltage = ref->voltage;
    out.adjustLog.push_back(std::string(kPhaseValues) + kKVVersion + Num(ref->kind) + kAngle + Num(ref->angle) + kCount +
                            Num(ref->count));
    if (ref->count == 0) return Failed(kPassNoReference, out);
  }
  if (!ZeroTest(dev, phases)) return Failed(kPassZeroTest, out);
  if (!VoltageTest(dev, voltage, phases)) return Failed(kPassVoltageTest, out);
  // At a sampling rate of 3200, w ≈ 0.0982 radians per sample.
  const double w = kOmegaSamples / SamplingRate(id);
  for (int p = 0; p < 3; ++p) {
    if (!HasPhase(p, phases)) {
      SetGroupWord(out.block, p, kPower2, 0);
      continue;
    }
    // phi is the reference angle minus the device's angle atan(Q/P), in degrees; the delay below
    // converts phi to radians and divides by w to get samples.
    const double phi = angle - std::atan(dev.Reactive(p) / dev.Active(p)) * kDegreesPerRadian;
    const double delay = phi * kPi / 180 / w;
    // A negative phi yields coefficient 0 with no error; for example, a device at 61° against the
    // default 60° still returns code 0 with word 4 set to 0.
    const double k = phi >= 0 ? PhaseDelayCoefficient(delay, w, &out.messages) : 0;
    // Also rejects a result that is not a number. For example, with angle 200 and a device at
    // 59.5°, phi is 140.5°, the square root's argument goes negative, and the pass ends with code
    // 6.
    if (!(k >= 0)) {
      // A negative coefficient (or none at all) is never written.
      out.messages.push_back(kNegativePhase);
      return Failed(kPassOutOfRange, out);
    }
    if (!Store(out, p, kPower2, std::trunc(k))) return out;
  }
  out.code = kPassOk;
  return out;
}

}  // namespace morvell
