// Command 41 (the clock's calibration) and command 255 (the protocol).
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {

namespace {
constexpr uint8_t kCalibrators = 8;
}  // namespace

std::optional<Bytes> Transducer::selectCalibrator(const Request& r, const DeviceContext& ctx) {
  const uint8_t n = r.u8(0);
  if (n >= kCalibrators) return std::nullopt;
  calibrator_ = n;
  clock_.setRatePpm(calibratorPpm_[n], ctx.now);
  if (ctx.line) ctx.line->clockRatePpm = calibratorPpm_[n];
  return std::nullopt;  // writes go unanswered
}

std::optional<Bytes> Transducer::writeCalibrationRates(const Request& r, const DeviceContext&) {
  calibrationRates_ = {r.u8(1), r.u8(2)};
  return std::nullopt;
}

std::optional<Bytes> Transducer::readCalibrationRates(const Request&, const DeviceContext&) {
  Bytes answer(10, 0);
  answer[0] = calibrationRates_[0];
  answer[1] = calibrationRates_[1];
  return answer;
}

std::optional<Bytes> Transducer::setProtocol(const Request& r, const DeviceContext& ctx) {
  if (r.u32(1) != ctx.firmware.protocolGuard) return std::nullopt;
  const uint8_t protocol = r.u8(0);
  if (protocol != 2 && protocol != 3) return std::nullopt;
  protocol_ = protocol;
  return std::nullopt;
}

}  // namespace morvell::sim::transducer
