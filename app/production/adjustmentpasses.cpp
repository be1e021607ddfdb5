/*
 * Runs the device side of the adjustment passes. Each pass sets the reference instrument's ranges
 * when that instrument is the source, then measures. While the device is averaged, a reference
 * reading runs over the same span, and the averages go to the pass formulas. Before returning, the
 * outcome's adjust and error lines are appended to their logs. The averaging and the start test
 * read the device directly. A shared stop flag is checked between readings and within each pause,
 * and a stopped averaging makes the pass end without a result.
 */
#include "production/adjustmentpasses.h"

#include "core/applogline.h"
#include "core/fixedpause.h"
#include "core/littleendian.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "production/coefficients/coefficienttexts.h"
#include "production/coefficients/startcoefficients.h"
#include "production/reference/referenceerror.h"
#include "production/reference/referencereadings.h"
#include "production/referencesetup.h"

namespace morvell {
namespace {

constexpr uint32_t kStartTestMask = 0x07;
constexpr int kStartTestReadings = 9;
constexpr int kStartTestFailuresAllowed = 3;
// Also used as the slice length, so a stop is seen within a quarter second of any pause.
constexpr int kStartTestPauseMs = 250;
constexpr int kPhaseTuningExtraMs = 50;
constexpr int kSliceMs = 250;

// The range a nominal 60 V is measured in.
double RangeVoltage(double nominal) { return nominal == 60 ? 57.7 : nominal; }

}  // namespace

// EnableKVForTest 1 selects the instrument and 2 a reference transducer; any other value means no
// reference.
TPassSettings StoredPassSettings(int passCount, int passPauseMs) {
  TPassSettings s;
  s.passCount = passCount;
  s.passPauseMs = passPauseMs;
  const int source = settings::EnableKVForTest.Read();
  s.source = source == 1 ? TReferenceSource::Instrument : source == 2 ? TReferenceSource::Transducer : TReferenceSource::None;
  s.referenceAddress = settings::BuildTemplateDeviceAddress.Read();
  return s;
}

// Frequency and phase readings succeed or fail separately, so each is averaged over its own count.
// With 20 passes of which 15 phase and 18 frequency readings succeed, the phase sums are divided
// by 15 and the frequency by 18; no frequency readings give 0.
bool TAdjustmentPasses::AverageDeviceData(TDeviceAverages& averages) {
  TDeviceAverages sums;
  int phaseReadings = 0, frequencyReadings = 0;
  double frequencySum = 0;
  const int phases = identity_.phaseCount;
  for (int k = 0; k < settings_.passCount && !stop_.load(); ++k) {
    // Devices with a nonzero sampling rate get an extra 50 ms before each reading.
    if (SamplingRate(identity_) != 0) FixedPause(kPhaseTuningExtraMs);
    if (const auto f = ReadDeviceFrequency(channel_, address_, identity_)) {
      frequencySum += *f;
      ++frequencyReadings;
    }
    if (const auto d = ReadDevicePhases(channel_, address_, identity_)) {
      ++phaseReadings;
      // The reading number is 1-based; the current reported is phase A's.
      if (progress_) progress_(k + 1, d->Current(0));
      for (int p = 0; p < 3; ++p) {
        // Only the phases the identity has are summed.
        if (!HasPhase(p, phases)) continue;
        for (int q = 0; q < 4; ++q) sums.v[static_cast<size_t>(4 * p + q)] += d->v[static_cast<size_t>(4 * p + q)];
      }
    }
    // The pause is cut into 250 ms slices so that a stop is noticed between them; 600 ms becomes
    // 250, 250 and 100.
    for (int waited = 0; waited < settings_.passPauseMs && !stop_.load(); waited += kSliceMs)
      FixedPause(std::min(kSliceMs, settings_.passPauseMs - waited));
  }
  // A stop discards the result even if readings were taken.
  if (phaseReadings == 0 || stop_.load()) return false;
  for (size_t i = 0; i < 12; ++i) sums.v[i] /= phaseReadings;
  sums.v[12] = frequencyReadings ? frequencySum / frequencyReadings : 0;
  averages = sums;
  return true;
}

// A reading fails when the data request fails or any present phase reads zero current, voltage or
// active power. With nine readings, up to three failures still pass.
bool TAdjustmentPasses::StartTest() {
  const int phases = identity_.phaseCount;
  int failed = 0;
  for (int n = 0; n < kStartTestReadings; ++n) {
    if (n > 0) FixedPause(kStartTestPauseMs);
    uint8_t data[24] = {};
    bool ok = ipcGetData(channel_, address_, kStartTestMask, data, sizeof data) == 1;
    for (int p = 0; ok && p < 3; ++p) {
      // Each phase has 8 bytes: current at 0 and voltage at 2 as little-endian 16-bit values,
      // signed active power at 4.
      const uint8_t* r = data + 8 * p;
      if (HasPhase(p, phases) && (datGetTrueCurrent(LoadLe16(r)) == 0 || datGetTrueVoltage(LoadLe16(r + 2)) == 0 ||
                     datGetTruePowerActive(LoadLeS16(r + 4)) == 0))
        ok = false;
    }
    if (!ok) ++failed;
  }
  return failed <= kStartTestFailuresAllowed;
}

// Errors from the reference are only logged, so the pass still measures with whatever ranges were
// in place.
void TAdjustmentPasses::SetRanges(double current, double voltage) {
  // Only the instrument has ranges; without it (or absent) the pass goes on.
  if (settings_.source != TReferenceSource::Instrument) return;
  TStoredReferenceSettings stored;
  TReferenceContext context = ProgramReferenceContext(stored, &stop_);
  try {
    SetReferenceRanges(context, current, voltage);
  } catch (const TReferenceError& e) {
    AppendLogLine(QString::fromUtf8(e.what()), Utf8(coefficienttexts::kAdjustLog));
  }
}

// The reference is started before the device averaging and stopped after it, so both cover the
// same time. The reference averages are collected even when the device read fails.
bool TAdjustmentPasses::Measure(int mode, TDeviceAverages& device, std::optional<TReferenceAverages>& reference) {
  TReferenceReading reading(settings_.source, settings_.referenceAddress);
  reading.Start(mode);
  const bool read = AverageDeviceData(device);
  reference = reading.Stop();
  return read;
}

TPassOutcome TAdjustmentPasses::Logged(TPassOutcome outcome) {
  for (const auto& line : outcome.adjustLog) AppendLogLine(QString::fromStdString(line), Utf8(coefficienttexts::kAdjustLog));
  for (const auto& line : outcome.errorLog) AppendLogLine(QString::fromStdString(line), Utf8(coefficienttexts::kErrorLog));
  return outcome;
}

TPassOutcome TAdjustmentPasses::AdjustRange1(const TCoefficientBlock& block) {
  SetRanges(identity_.inputCurrent, RangeVoltage(identity_.inputVoltage));
  TDeviceAverages device;
  std::optional<TReferenceAverages> reference;
  // With no device data the block comes back unchanged under kPassNoDevice and nothing is logged.
  if (!Measure(1, device, reference)) return TPassOutcome{kPassNoDevice, block, {}, {}, {}};
  return Logged(ComputeRange1(block, identity_, device, reference));
}

TPassOutcome TAdjustmentPasses::AdjustRange2(const TCoefficientBlock& block, int divisor) {
  // A divisor of 0 is taken as 1. A 5 A input with divisor 10 sets a 0.5 A current range.
  const int n = divisor == 0 ? 1 : divisor;
  SetRanges(static_cast<double>(identity_.inputCurrent) / n, RangeVoltage(identity_.inputVoltage));
  TDeviceAverages device;
  std::optional<TReferenceAverages> reference;
  const bool read = Measure(2, device, reference);
  // The ranges go back to 10 A and 220 V before the result is checked, so this happens on failure
  // too.
  SetRanges(10, 220);
  if (!read) return TPassOutcome{kPassNoDevice, block, {}, {}, {}};
  return Logged(ComputeRange2(block, identity_, device, reference, n));
}

TPassOutcome TAdjustmentPasses::AdjustPhase(const TCoefficientBlock& block) {
  SetRanges(identity_.inputCurrent, RangeVoltage(identity_.inputVoltage));
  TDeviceAverages device;
  std::optional<TReferenceAverages> reference;
  if (!Measure(3, device, reference)) return TPassOutcome{kPassNoDevice, block, {}, {}, {}};
  return Logged(ComputePhase(block, identity_, device, reference));
}

}  // namespace morvell
