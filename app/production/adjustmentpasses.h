// The adjustment passes on the device: the averaged readings of a pass, the
// start test, and range 1, range 2 and the phase pass with the reference
// reading beside them. They run on a worker; a stop ends the averaging at
// the next reading and the pass then writes nothing. What they compute is
// in coefficients/passformulas.h; the logs are written here.
#pragma once

#include <atomic>
#include <functional>

#include "production/coefficients/passformulas.h"
#include "io4710.h"
#include "production/referencereading.h"

namespace morvell {

struct TPassSettings {
  int passCount = 20;       // readings averaged
  int passPauseMs = 200;    // pause after each reading
  TReferenceSource source = TReferenceSource::None;
  int referenceAddress = 0;
};

// The reference source and address of the settings, with the given count and pause.
TPassSettings StoredPassSettings(int passCount, int passPauseMs);

class TAdjustmentPasses {
 public:
  using TProgress = std::function<void(int reading, double currentA)>;

  TAdjustmentPasses(int32_t channel, int address, const TSensorType& identity, TPassSettings settings,
                    const std::atomic<bool>& stop, TProgress progress = {})
      : channel_(channel), address_(address), identity_(identity), settings_(settings), stop_(stop),
        progress_(std::move(progress)) {}

  // False when no phase reading succeeded (or the pass was stopped).
  bool AverageDeviceData(TDeviceAverages& averages);
  // Nine readings of mask 0x07, 250 ms apart: passes with at most three failed.
  bool StartTest();
  TPassOutcome AdjustRange1(const TCoefficientBlock& block);
  TPassOutcome AdjustRange2(const TCoefficientBlock& block, int divisor);
  TPassOutcome AdjustPhase(const TCoefficientBlock& block);

 private:
  void SetRanges(double current, double voltage);
  // Averages the device while the reference is read in `mode`; the reference's averages come back in `reference`.
  bool Measure(int mode, TDeviceAverages& device, std::optional<TReferenceAverages>& reference);
  TPassOutcome Logged(TPassOutcome outcome);

  int32_t channel_;
  int address_;
  TSensorType identity_;
  TPassSettings settings_;
  const std::atomic<bool>& stop_;
  TProgress progress_;
};

}  // namespace morvell
