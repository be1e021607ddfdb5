#pragma once
// The quantities a transducer measures, moving slowly around a chosen working
// point: per-phase voltage and current at a load (fraction of the nominal
// current) and power factor, the mains frequency near its set value, two
// analog inputs, and energies that accumulate with the power drawn.
#include <array>
#include <chrono>

#include "devices/transducer/transducer_model.h"

namespace morvell::sim::transducer {

struct PhaseValues {
  double current = 0;   // A
  double voltage = 0;   // V
  double active = 0;    // W
  double reactive = 0;  // var
};

struct WorkingPoint {
  double load = 0.5;         // of the nominal current
  double powerFactor = 0.9;  // inductive
  double frequency = 50.0;   // Hz
  std::array<double, 2> analog{12.0, 4.0};  // mA
  bool moving = true;        // false: values hold still at the working point
};

// Energies in Wh and varh; the two impulse counters count the active and the
// reactive energy in the same units.
struct Energies {
  double activeConsumed = 0, activeReturned = 0, reactiveInductive = 0, reactiveCapacitive = 0;
  double pulses1 = 0, pulses2 = 0;
};

class Measurements {
 public:
  using Clock = std::chrono::steady_clock;

  Measurements(Nominal nominal, WorkingPoint point, Clock::time_point origin = Clock::now());

  WorkingPoint& point() { return point_; }
  const WorkingPoint& point() const { return point_; }
  Energies& energies() { return energies_; }

  // Instantaneous values at `t`; phases that the input board lacks are zero.
  std::array<PhaseValues, 3> phases(Clock::time_point t) const;
  // Values averaged over the integration interval (the working point itself).
  std::array<PhaseValues, 3> integratedPhases() const;
  double frequency(Clock::time_point t) const;

  // Adds the energy drawn since the last call.
  const Energies& advance(Clock::time_point t);

 private:
  PhaseValues phase(int k, double seconds, double wobble) const;
  bool present(int k) const;

  Nominal nominal_;
  WorkingPoint point_;
  Clock::time_point origin_, last_;
  Energies energies_;
};

}  // namespace morvell::sim::transducer
