// Commands 10-17 (the coefficient block) and what the device reads on the test stand.
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {

std::optional<Bytes> Transducer::readCoefficients(const Request& r, const DeviceContext&) {
  return coefficientPart(coefficients_, r.command);
}

std::optional<Bytes> Transducer::writeCoefficients(const Request& r, const DeviceContext&) {
  if (const auto w = transducer::writeCoefficients(coefficients_, r))
    truth_.written(coefficients_, *w, traits().periodFrequency());
  return std::nullopt;  // writes go unanswered
}

std::optional<StandReadings> Transducer::standReadings() const {
  if (!stand_ || !(onStand_ || reference_)) return std::nullopt;
  const StandState state = stand_->state();
  return reference_ ? exactReadings(state, traits()) : coefficientReadings(state, coefficients_, truth_, traits());
}

}  // namespace morvell::sim::transducer
