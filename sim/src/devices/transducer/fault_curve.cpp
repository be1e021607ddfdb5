#include "devices/transducer/fault_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvell::sim::transducer {
namespace {

constexpr double kFaultGain = 1.6;        // phase A current after the fault, times its load
constexpr double kFaultGainStep = 0.05;   // and a little more in every further buffer, to tell them apart
constexpr double kCurrentLag = 0.45;      // radians the currents lag their voltages
constexpr uint16_t kMarkerBit = 0x4000;

int16_t word(double value) {
  return static_cast<int16_t>(std::clamp<long>(std::lround(value), -32768, 32767));
}

}  // namespace

CurveScale curveScale(const Identity& id, const Nominal& nominal, double load) {
  const double voltagePeak = nominal.voltage * std::numbers::sqrt2;
  const double currentPeak = nominal.current * load * std::numbers::sqrt2;
  // Variant 0x18 counts volts and amperes; the others count the peak of the
  // nominal value as 512 / 1.22 (voltage) and of twice the nominal current as 32768.
  if (id.model == kModel4710 && id.variant == 0x18) return {voltagePeak, currentPeak};
  const double perVolt = 512.0 / (std::numbers::sqrt2 * 1.22 * nominal.voltage);
  const double perAmpere = 32768.0 / (std::numbers::sqrt2 * 2.0 * nominal.current);
  return {voltagePeak * perVolt, currentPeak * perAmpere};
}

int curveBufferBlocks(int buffers) { return kCurveStoreBlocks / std::max(buffers, 1); }

Bytes FaultCurves::settingsAnswer() const {
  Bytes b(10, 0);
  std::copy(settings_.begin(), settings_.end(), b.begin());
  return b;
}

int FaultCurves::faultSample() const {
  const int samples = curveBufferBlocks(buffers()) * kCurveBlockSamples;
  return std::clamp(samples - afterFault(), 0, samples - 1);
}

Bytes FaultCurves::sample(int buffer, int index, const CurveScale& scale) const {
  const double angle = 2 * std::numbers::pi * index / kCurveSamplesPerPeriod;
  const bool afterTheFault = index >= faultSample();
  Bytes b;
  for (int phase = 0; phase < 3; ++phase) {
    const double shift = 2 * std::numbers::pi * phase / 3;
    const double gain = phase == 0 && afterTheFault ? kFaultGain + kFaultGainStep * buffer : 1.0;
    uint16_t voltage = static_cast<uint16_t>(word(scale.voltagePeak * std::sin(angle - shift)));
    if (phase == 0 && index == faultSample()) voltage ^= kMarkerBit;
    putU16(b, voltage);
    putU16(b, static_cast<uint16_t>(word(gain * scale.currentPeak * std::sin(angle - shift - kCurrentLag))));
  }
  return b;
}

std::optional<Bytes> FaultCurves::block(uint16_t blocksLeft, uint8_t buffer, const CurveScale& scale) const {
  const int perBuffer = curveBufferBlocks(buffers());
  const int count = std::max(buffers(), 1);
  if (buffer >= count || buffer >= kCurveMaxBuffers || blocksLeft == 0 || blocksLeft > perBuffer) return std::nullopt;
  const int first = (perBuffer - blocksLeft) * kCurveBlockSamples;
  Bytes b;
  for (int i = first; i < first + kCurveBlockSamples; ++i) {
    const Bytes s = sample(buffer, i, scale);
    b.insert(b.end(), s.begin(), s.end());
  }
  return b;
}

}  // namespace morvell::sim::transducer
