/*
 * Turns a nominal rating and a working point into per-phase values that wave slowly with time.
 * Energies are integrated from those values on each advance() call.
 */
#include "devices/transducer/measurements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvell::sim::transducer {
namespace {

double wave(double seconds, double period, double phase) {
  return std::sin(2 * std::numbers::pi * seconds / period + phase);
}

}  // namespace

Measurements::Measurements(Nominal nominal, WorkingPoint point, Clock::time_point origin)
    : nominal_(nominal), point_(point), origin_(origin), last_(origin) {}

bool Measurements::present(int k) const {
  switch (nominal_.phases) {
    case 1: return k == 0;
    // A single-phase board has only A; phase B reads as all zeros.
    case 2: return k != 1;  // two-element boards measure A and C
    default: return true;
  }
}

PhaseValues Measurements::phase(int k, double seconds, double wobble) const {
  if (!present(k)) return {};
  PhaseValues v;
  // The waves differ in period (17, 29 and 43 s) and in phase per k, so the phases drift apart;
  // the amplitudes are 0.4 % of voltage, 3 % of current and 0.01 of power factor.
  v.voltage = nominal_.voltage * (1 + wobble * 0.004 * wave(seconds, 17, k));
  v.current = nominal_.current * point_.load * (1 + wobble * 0.03 * wave(seconds, 29, 2 * k));
  const double pf = std::clamp(point_.powerFactor + wobble * 0.01 * wave(seconds, 43, k), -1.0, 1.0);
  const double s = v.voltage * v.current;
  v.active = s * pf;
  // Reactive power never goes negative here, even when a negative power factor makes active power
  // negative.
  v.reactive = s * std::sqrt(1 - pf * pf);
  return v;
}

std::array<PhaseValues, 3> Measurements::phases(Clock::time_point t) const {
  const double seconds = std::chrono::duration<double>(t - origin_).count();
  const double wobble = point_.moving ? 1 : 0;
  return {phase(0, seconds, wobble), phase(1, seconds, wobble), phase(2, seconds, wobble)};
}

std::array<PhaseValues, 3> Measurements::integratedPhases() const {
  // Time 0 with no wobble gives exactly the working point.
  return {phase(0, 0, 0), phase(1, 0, 0), phase(2, 0, 0)};
}

double Measurements::frequency(Clock::time_point t) const {
  if (!point_.moving) return point_.frequency;
  const double seconds = std::chrono::duration<double>(t - origin_).count();
  return point_.frequency + 0.02 * wave(seconds, 41, 0);
}

const Energies& Measurements::advance(Clock::time_point t) {
  const double hours = std::chrono::duration<double>(t - last_).count() / 3600.0;
  // A call at or before the previous one neither adds energy nor moves last_.
  if (hours <= 0) return energies_;
  last_ = t;
  double p = 0, q = 0;
  for (const auto& v : phases(t)) {
    p += v.active;
    q += v.reactive;
  }
  (p >= 0 ? energies_.activeConsumed : energies_.activeReturned) += std::abs(p) * hours;
  (q >= 0 ? energies_.reactiveInductive : energies_.reactiveCapacitive) += std::abs(q) * hours;
  // The pulse counters take the magnitude in both directions, so they only grow.
  energies_.pulses1 += std::abs(p) * hours;
  energies_.pulses2 += std::abs(q) * hours;
  return energies_;
}

}  // namespace morvell::sim::transducer
