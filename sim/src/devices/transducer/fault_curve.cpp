#include "devices/transducer/fault_curve.h"

#include <cmath>
#include <numbers>

namespace morvell::sim::transducer {
namespace {

constexpr double kSamplesPerPeriod = 32;
constexpr double kVoltagePeak = 16000, kCurrentPeak = 6000;
constexpr uint16_t kFaultStart = 256;  // from this sample on phase A carries three times its current

int16_t sample(double peak, double angle) { return static_cast<int16_t>(std::lround(peak * std::sin(angle))); }

}  // namespace

std::optional<Bytes> curveAnswer(uint16_t start) {
  if (static_cast<uint32_t>(start) + kCurveAnswerSamples > kCurveSamples) return std::nullopt;
  Bytes b;
  for (uint16_t i = start; i < start + kCurveAnswerSamples; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSamplesPerPeriod;
    for (int phase = 0; phase < 3; ++phase) {
      const double shift = 2 * std::numbers::pi * phase / 3;
      const double current = kCurrentPeak * (phase == 0 && i >= kFaultStart ? 3 : 1);
      putU16(b, static_cast<uint16_t>(sample(kVoltagePeak, angle - shift)));
      putU16(b, static_cast<uint16_t>(sample(current, angle - shift - 0.45)));
    }
  }
  return b;
}

}  // namespace morvell::sim::transducer
