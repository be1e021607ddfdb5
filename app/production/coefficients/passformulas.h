// What an adjustment pass computes from the averaged readings of the device
// and of the reference: the tests, the new coefficients and the log lines.
// Pure: the pass reads, this decides. Every computation works on a copy of
// the block, handed back changed only with code 0.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "coefficientblock.h"
#include "io4710.h"

namespace morvell {

// Result codes of a pass.
enum TPassCode {
  kPassOk = 0,
  kPassZeroTest = 1,
  kPassVoltageTest = 2,
  kPassNoDevice = 3,
  kPassNoReference = 4,
  kPassFrequency = 5,
  kPassOutOfRange = 6,  // a coefficient that does not fit its word (or is negative or not a number)
};

// The device's averages: current, voltage, active and reactive power of
// phases A, B, C, then the frequency.
struct TDeviceAverages {
  std::array<double, 13> v{};
  double Current(int p) const { return v[static_cast<size_t>(4 * p)]; }
  double Voltage(int p) const { return v[static_cast<size_t>(4 * p + 1)]; }
  double Active(int p) const { return v[static_cast<size_t>(4 * p + 2)]; }
  double Reactive(int p) const { return v[static_cast<size_t>(4 * p + 3)]; }
  double Frequency() const { return v[12]; }
};

// The reference's averages over `count` readings (phase A voltage and
// current, active power of each phase, phase A angle, frequency) and the
// kind of instrument that answered.
struct TReferenceAverages {
  double kind = 0, voltage = 0, current = 0, count = 0;
  std::array<double, 3> power{};
  double angle = 0, frequency = 0;
};

struct TPassOutcome {
  int code = kPassOk;
  TCoefficientBlock block{};              // the new block (code 0)
  std::vector<std::string> adjustLog;     // lines for the adjustment log
  std::vector<std::string> errorLog;      // lines for the error log
  std::vector<std::string> messages;      // error messages to show
};

// The phases a device of `phases` phases has: A always, B with three, C unless one.
bool HasPhase(int p, int phases);
// ceil(x + 0.5).
double RoundUpHalf(double x);
// Model bytes whose frequency word is a period.
bool PeriodFlag(uint8_t modelByte);
bool ZeroTest(const TDeviceAverages& d, int phases);
// Every tested phase's voltage within expected ± 10 %.
bool VoltageTest(const TDeviceAverages& d, double expected, int phases);
// The phase delay coefficient of a delay of D samples at w radians a sample;
// D = 0 gives 0 and the message "Ошибка D == 0".
double PhaseDelayCoefficient(double delay, double w, std::vector<std::string>* messages = nullptr);

// `reference` is empty without a reference source.
TPassOutcome ComputeRange1(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& device,
                           const std::optional<TReferenceAverages>& reference);
TPassOutcome ComputeRange2(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& device,
                           const std::optional<TReferenceAverages>& reference, int divisor);
TPassOutcome ComputePhase(const TCoefficientBlock& block, const TSensorType& id, const TDeviceAverages& device,
                          const std::optional<TReferenceAverages>& reference);

}  // namespace morvell
