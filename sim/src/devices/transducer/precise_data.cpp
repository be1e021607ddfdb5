/*
 * Builds a precise-data answer from up to five groups chosen by the mask bits, appended in
 * ascending bit order. Values go out as signed 24-bit fixed point, with 0.0001 A for currents and
 * 0.01 for volts and powers; the angle group uses 16-bit words.
 */
#include "devices/transducer/precise_data.h"

#include <cmath>
#include <complex>

namespace morvell::sim::transducer {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounded to the nearest unit: 230.004 V at 0.01 gives 23000.
int32_t scaled(double value, double unit) { return static_cast<int32_t>(std::lround(value / unit)); }

// Phase voltages 120 degrees apart; the current lags by the phase's angle.
std::complex<double> voltagePhasor(const PhaseValues& v, int k) {
  return std::polar(v.voltage, -2.0 * kPi * k / 3.0);
}

double lagDegrees(const PhaseValues& v) { return std::atan2(v.reactive, v.active) * 180.0 / kPi; }

}  // namespace

Bytes preciseData(uint8_t mask, const std::array<PhaseValues, 3>& phases) {
  Bytes out;
  if (mask & 0x01) {
    for (const PhaseValues& v : phases) {
      putU24(out, scaled(v.current, 0.0001));
      putU24(out, scaled(v.voltage, 0.01));
      putU24(out, scaled(v.active, 0.01));
      putU24(out, scaled(v.reactive, 0.01));
    }
  }
  if (mask & 0x02) {
    for (int k = 0; k < 3; ++k)
      putU24(out, scaled(std::abs(voltagePhasor(phases[k], k) - voltagePhasor(phases[(k + 1) % 3], (k + 1) % 3)), 0.01));
  }
  if (mask & 0x04) {
    std::complex<double> u0, i0;
    for (int k = 0; k < 3; ++k) {
      // Averages of the three phasors; a balanced set sums to zero, so only unequal phases give a
      // value.
      u0 += voltagePhasor(phases[k], k);
      i0 += std::polar(phases[k].current, -2.0 * kPi * k / 3.0 - lagDegrees(phases[k]) * kPi / 180.0);
    }
    putU24(out, scaled(std::abs(i0) / 3.0, 0.0001));
    putU24(out, scaled(std::abs(u0) / 3.0, 0.01));
  }
  if (mask & 0x08) {
    // Apparent power per phase.
    for (const PhaseValues& v : phases) putU24(out, scaled(std::hypot(v.active, v.reactive), 0.01));
  }
  if (mask & 0x10) {
    // Each phase's current lag in tenths of a degree, from its reactive and active power.
    for (const PhaseValues& v : phases) putU16(out, static_cast<uint16_t>(static_cast<int16_t>(scaled(lagDegrees(v), 0.1))));
    // A fixed 1200 for each phase with voltage and zero for a phase without.
    for (int k = 0; k < 3; ++k) putU16(out, static_cast<uint16_t>(phases[k].voltage > 0 ? 1200 : 0));
  }
  return out;
}

}  // namespace morvell::sim::transducer
