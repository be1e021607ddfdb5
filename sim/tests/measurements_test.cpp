/*
 * Checks Measurements on its own: energies integrated from a working point over time, and phase
 * values drifting around it. The constructor's triple acts as phase count, voltage and current,
 * with current scaled by the load, as the energy sums show.
 */
#include <gtest/gtest.h>

#include "devices/transducer/measurements.h"

namespace morvell::sim::transducer {
namespace {

TEST(Measurements, EnergiesAccumulateWithThePowerDrawn) {
  const auto t0 = Measurements::Clock::now();
  WorkingPoint point;
  point.load = 0.5;
  point.powerFactor = 0.6;
  point.moving = false;
  Measurements m({3, 220, 5}, point, t0);
  const auto& e = m.advance(t0 + std::chrono::hours(2));
  // 3 phases, 220 V and 5 A at load 0.5 gives 2.5 A. Power factor 0.6 splits the apparent energy
  // into 0.6 active and 0.8 reactive.
  const double s = 3 * 220 * 2.5 * 2;  // VAh over two hours
  EXPECT_NEAR(e.activeConsumed, s * 0.6, 1e-6);
  EXPECT_NEAR(e.reactiveInductive, s * 0.8, 1e-6);
  EXPECT_EQ(e.activeReturned, 0);
  m.advance(t0 + std::chrono::hours(3));
  // advance accumulates, so after three hours active energy is 1.5 times the two-hour value.
  EXPECT_NEAR(m.energies().activeConsumed, s * 0.6 * 1.5, 1e-6);
}

TEST(Measurements, ValuesMoveButStayNearTheWorkingPoint) {
  const auto t0 = Measurements::Clock::now();
  Measurements m({3, 60, 1}, WorkingPoint{}, t0);
  bool moved = false;
  const auto first = m.phases(t0);
  for (int s = 1; s < 120; s += 7) {
    const auto p = m.phases(t0 + std::chrono::seconds(s));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p[k].voltage, 60, 1);
      EXPECT_NEAR(p[k].current, 0.5, 0.05);
    }
    moved = moved || p[0].current != first[0].current;
    EXPECT_NEAR(m.frequency(t0 + std::chrono::seconds(s)), 50, 0.05);
  }
  EXPECT_TRUE(moved);
}

TEST(Measurements, ReturnedEnergyWhenPowerFlowsBack) {
  const auto t0 = Measurements::Clock::now();
  WorkingPoint point;
  point.powerFactor = -0.5;
  point.moving = false;
  Measurements m({1, 220, 20}, point, t0);
  const auto& e = m.advance(t0 + std::chrono::hours(1));
  EXPECT_EQ(e.activeConsumed, 0);
  // A negative power factor books energy as returned: 220 V, 10 A and 0.5 over one hour.
  EXPECT_NEAR(e.activeReturned, 220 * 10 * 0.5, 1e-6);
}

}  // namespace
}  // namespace morvell::sim::transducer
