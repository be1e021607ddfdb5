#pragma once
// What a transducer's metrology really is: for each coefficient the true
// word, the one at which the device reads its quantity exactly. A word reads
// its quantity scaled by word ÷ true word. The true words are given
// outright (`true_coefficients`), or follow from hidden errors: with a gain
// error of g % on a phase the device reads that phase g % high with the
// words it holds, and the first write of a word after start (or after the
// error was set) fixes its true word there; the frequency error likewise
// for the frequency coefficient. The phase error (degrees the device reads
// the angle low, phase-tuning firmware only) is the third hidden error.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "devices/transducer/coefficients.h"

namespace morvell::sim::transducer {

class CoefficientTruth {
 public:
  // The true word of word `word` of phase `phase`'s group.
  double phaseWord(const CoefficientBlock& block, size_t phase, size_t word) const;
  // The true frequency coefficient; `period`: the firmware counts periods
  // (its reading goes with true ÷ word, the others' with word ÷ true).
  double frequency(const CoefficientBlock& block, bool period) const;

  // A write stored these words: those still following the block are fixed.
  void written(const CoefficientBlock& block, const CoefficientWrite& w, bool period);

  // Every true word fixed to the words of `block` (its pulse words are not used).
  void setTrueBlock(const CoefficientBlock& block);
  // The phase words follow the block again, until written.
  void setGainErrors(const std::array<double, 3>& percent);
  // The frequency coefficient follows the block again, until written.
  void setFrequencyError(double percent);
  void setPhaseErrors(const std::array<double, 3>& degrees) { phaseErrors_ = degrees; }

  const std::array<double, 3>& gainErrors() const { return gains_; }
  double frequencyError() const { return frequencyError_; }
  const std::array<double, 3>& phaseErrors() const { return phaseErrors_; }
  // Whether any true word is fixed (given or written).
  bool anyFixed() const;
  // The true words, rounded, in the block's layout; the pulse words as `block` has them.
  CoefficientBlock trueBlock(const CoefficientBlock& block, bool period) const;

 private:
  std::array<std::optional<double>, 3 * kGroupWords> phaseWords_{};
  std::optional<double> frequency_;
  std::array<double, 3> gains_{}, phaseErrors_{};
  double frequencyError_ = 0;
};

// Sets one of the keys `true_coefficients`, `gain_error`, `freq_error`,
// `phase_error`; nothing when `key` is none of them, else whether the value
// was taken (`error` says why not).
std::optional<bool> configureTruth(CoefficientTruth& truth, std::string_view key, std::string_view value,
                                   std::string& error);

// A per-phase list as the keys show it: "3,-2,1.5".
std::string phaseListText(const std::array<double, 3>& values);

}  // namespace morvell::sim::transducer
