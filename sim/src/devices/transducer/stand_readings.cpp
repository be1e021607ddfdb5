/*
 * Turns the stand's set currents, voltages, angles and frequency into what the transducer reads.
 * exactReadings copies them for the phases the input board has. coefficientReadings scales each
 * one by its coefficient word over the true word and picks range 2 from the current. On firmware
 * with a sampling rate it shifts the angle by the delay that phaseDelaySamples finds by bisecting
 * delayCoefficient.
 */
#include "devices/transducer/stand_readings.h"

#include <cmath>
#include <numbers>

namespace morvell::sim::transducer {
namespace {

constexpr double kRangeTwoBelow = 0.6;  // of the nominal current
// Word indices within a phase's group of the coefficient block.
constexpr size_t kCurrent = 0, kVoltage = 1, kPower = 2, kCurrent2 = 3, kPower2 = 4;

// One phase means A alone; two means A and C; any other count means all three.
bool boardHasPhase(int phases, size_t k) {
  switch (phases) {
    case 1: return k == 0;
    case 2: return k != 1;  // two-element boards measure A and C
    default: return true;
  }
}

// The apparent power splits into active S·cos and reactive S·sin. Example: 100 VA at 60° gives 50
// W and 86.6 var.
PhaseValues phaseValues(double current, double voltage, double apparent, double angleDegrees) {
  const double a = angleDegrees * std::numbers::pi / 180;
  return {current, voltage, apparent * std::cos(a), apparent * std::sin(a)};
}

// K is 0 at D = 0 (when cos w ≥ 0, c − s = 0) and 16384 at D = 0.5 (c = 0, s = 1).
double delayCoefficient(double d, double w) {
  const double c = (1 - 2 * d) * std::cos(w);
  const double s = std::sqrt((1 - 2 * d) * (1 - 2 * d) * std::cos(w) * std::cos(w) + 4 * d * (1 - d));
  return -65536 * (1 - d) * (c - s) / 2;
}

}  // namespace

StandReadings exactReadings(const StandState& stand, const ModelTraits& traits) {
  StandReadings r;
  const int phases = traits.nominal().phases;
  for (size_t k = 0; k < 3; ++k) {
    if (!boardHasPhase(phases, k)) continue;
    const StandPhase& p = stand.phases[k];
    r.phases[k] = phaseValues(p.current, p.voltage, p.current * p.voltage, p.angle);
  }
  r.frequency = stand.frequency;
  return r;
}

StandReadings coefficientReadings(const StandState& stand, const CoefficientBlock& block, const CoefficientTruth& truth,
                                  const ModelTraits& traits) {
  StandReadings r;
  const Nominal nominal = traits.nominal();
  const double rate = traits.samplingRate();
  for (size_t k = 0; k < 3; ++k) {
    if (!boardHasPhase(nominal.phases, k)) continue;
    // A zero word or a non-positive true word reads the quantity as 0.
    const auto scale = [&](size_t word) {
      const double w = groupWord(block, k, word), t = truth.phaseWord(block, k, word);
      return (w == 0 || t <= 0) ? 0.0 : w / t;
    };
    const StandPhase& p = stand.phases[k];
    const bool range2 = p.current < kRangeTwoBelow * nominal.current;
    // Word 4 scales the power only on firmware without a sampling rate. Firmware with a rate uses
    // word 4 as its delay word instead.
    const size_t powerWord = (range2 && rate == 0) ? kPower2 : kPower;
    double angle = p.angle;
    if (rate != 0) {
      const double w = sampleAngle(rate);
      // The delay in samples times the sample angle, in degrees. At 1600 samples/s, w is 11.25°,
      // so D = 0.5 adds 5.625° before the phase error is taken off.
      angle += phaseDelaySamples(groupWord(block, k, kPower2), w) * w * 180 / std::numbers::pi - truth.phaseErrors()[k];
    }
    r.phases[k] = phaseValues(p.current * scale(range2 ? kCurrent2 : kCurrent), p.voltage * scale(kVoltage),
                              p.current * p.voltage * scale(powerWord), angle);
  }
  const double k = frequencyCoefficient(block), t = truth.frequency(block, traits.periodFrequency());
  // When either word is unusable, r.frequency stays at its default of 0 Hz.
  if (k != 0 && t > 0) r.frequency = traits.periodFrequency() ? stand.frequency * t / k : stand.frequency * k / t;
  return r;
}

// At 1600 samples/s this is 2π·50/1600 ≈ 0.196 rad, or 11.25°.
double sampleAngle(double samplingRate) { return 2 * std::numbers::pi * 50 / samplingRate; }

double phaseDelaySamples(double word, double w) {
  // The coefficient grows with the delay from 0 (D = 0) to its largest at D = 0.5.
  double lo = 0, hi = 0.5;
  if (word <= 0) return 0;
  if (word >= delayCoefficient(hi, w)) return hi;
  // Sixty halvings narrow the 0.5 span below double precision.
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (delayCoefficient(mid, w) < word ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace morvell::sim::transducer
