/*
 * Keeps the true coefficient words hidden behind the block and turns configuration keys into them.
 * phaseWord and frequency return a fixed value when one is stored, or else derive one from the
 * block's current word and the gain or frequency error. written fixes these derived values the
 * first time each word is written, so later writes no longer move the truth. setGainErrors and
 * setFrequencyError drop the fixed values so they follow the block again. trueBlock rounds
 * everything back into the block's layout.
 */
#include "devices/transducer/coefficient_truth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "devices/transducer/hex_text.h"
#include "line/values.h"

namespace morvell::sim::transducer {
namespace {

// Range limits that configureTruth checks values against: percent for gain and frequency, degrees
// for phase.
constexpr double kGainLimit = 50;       // %
constexpr double kFrequencyLimit = 20;  // %
constexpr double kPhaseLimit = 45;      // degrees

// Formats with %.9g for the error messages, so 50 prints as "50" and 0.1 as "0.1".
std::string number(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// One value for every phase, or three comma-separated values A, B, C, each within ±limit.
std::optional<std::array<double, 3>> parsePhaseList(std::string_view text, double limit) {
  std::array<double, 3> out{};
  size_t n = 0, from = 0;
  // The condition is `<=` so the text after the last comma is still parsed as an item. With "3,
  // -2,1.5" the items are "3", "-2" and "1.5" once the spaces are trimmed.
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    std::string_view item = text.substr(from, comma - from);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const auto v = parseReal(item);
    // The whole list fails on a fourth item, or on an item that doesn't parse, isn't finite or
    // lies beyond ±limit.
    if (n == out.size() || !v || !std::isfinite(*v) || std::abs(*v) > limit) return std::nullopt;
    out[n++] = *v;
    from = comma + 1;
  }
  // A single value is copied to all three phases; any count other than one or three fails.
  if (n == 1) out.fill(out[0]);
  else if (n != out.size()) return std::nullopt;
  return out;
}

// Rounds to the nearest integer and clamps to 0..65535: -3 gives 0, 70000.4 gives 65535.
uint16_t roundedWord(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 0xFFFFL)); }

}  // namespace

// A fixed value wins. Otherwise the true word is the block's word divided by 1 + g/100: word 10000
// with g = 25 gives 8000, so the device reads 10000/8000, which is 25 % high.
double CoefficientTruth::phaseWord(const CoefficientBlock& block, size_t phase, size_t word) const {
  if (const auto& fixed = phaseWords_[phase * kGroupWords + word]) return *fixed;
  return groupWord(block, phase, word) / (1 + gains_[phase] / 100);
}

// With k = 49152 and an error of 2 %, period-counting firmware gives 50135.04 and other firmware
// gives about 48188.2.
double CoefficientTruth::frequency(const CoefficientBlock& block, bool period) const {
  if (frequency_) return *frequency_;
  const double k = frequencyCoefficient(block), reads = 1 + frequencyError_ / 100;
  return period ? k * reads : k / reads;
}

// Only words that aren't fixed yet are fixed. The value is derived from the words `block` holds
// when this is called, and later writes of the same word leave it alone. A frequency-group write
// (no phase) fixes only the frequency coefficient.
void CoefficientTruth::written(const CoefficientBlock& block, const CoefficientWrite& w, bool period) {
  if (!w.phase) {
    if (!frequency_) frequency_ = frequency(block, period);
    return;
  }
  for (size_t word : w.words) {
    auto& fixed = phaseWords_[*w.phase * kGroupWords + word];
    if (!fixed) fixed = phaseWord(block, *w.phase, word);
  }
}

// Fixes all fifteen phase words and the frequency coefficient; bytes 32-34 of the given block are
// not looked at.
void CoefficientTruth::setTrueBlock(const CoefficientBlock& block) {
  for (size_t p = 0; p < 3; ++p)
    for (size_t w = 0; w < kGroupWords; ++w) phaseWords_[p * kGroupWords + w] = groupWord(block, p, w);
  frequency_ = frequencyCoefficient(block);
}

// Every phase word goes back to being derived from the block through the new gains.
void CoefficientTruth::setGainErrors(const std::array<double, 3>& percent) {
  gains_ = percent;
  phaseWords_.fill(std::nullopt);
}

void CoefficientTruth::setFrequencyError(double percent) {
  frequencyError_ = percent;
  frequency_.reset();
}

bool CoefficientTruth::anyFixed() const {
  return frequency_ || std::any_of(phaseWords_.begin(), phaseWords_.end(), [](const auto& w) { return w.has_value(); });
}

// Starts from a copy, so bytes 32-34 stay as `block` has them; the frequency word at offset 30 is
// overwritten.
CoefficientBlock CoefficientTruth::trueBlock(const CoefficientBlock& block, bool period) const {
  CoefficientBlock out = block;
  for (size_t p = 0; p < 3; ++p)
    for (size_t w = 0; w < kGroupWords; ++w) setGroupWord(out, p, w, roundedWord(phaseWord(block, p, w)));
  const uint16_t k = roundedWord(frequency(block, period));
  setU16(&out[kFrequencyGroupOffset], k);
  return out;
}

// An unknown key returns nullopt, so the caller can offer the key to other handlers. A bad value
// stores the message in `error` and returns false, through the comma expression.
std::optional<bool> configureTruth(CoefficientTruth& truth, std::string_view key, std::string_view value,
                                   std::string& error) {
  if (key == "true_coefficients") {
    const auto b = hexBytes(value);
    if (!b || b->size() != kCoefficientBlockSize)
      return error = "true_coefficients takes " + std::to_string(kCoefficientBlockSize) + " hex bytes", false;
    CoefficientBlock block{};
    std::copy(b->begin(), b->end(), block.begin());
    truth.setTrueBlock(block);
    return true;
  }
  // Both keys share the list parser; gain is checked against ±50 % and phase against ±45 degrees.
  if (key == "gain_error" || key == "phase_error") {
    const bool gain = key == "gain_error";
    const double limit = gain ? kGainLimit : kPhaseLimit;
    const auto list = parsePhaseList(value, limit);
    if (!list)
      return error = std::string(key) + " takes one number or three comma-separated numbers (phases A, B, C) from -" +
                     number(limit) + " to " + number(limit),
             false;
    gain ? truth.setGainErrors(*list) : truth.setPhaseErrors(*list);
    return true;
  }
  // The frequency error is one number within ±20 %.
  if (key == "freq_error") {
    const auto v = parseReal(value);
    if (!v || !std::isfinite(*v) || std::abs(*v) > kFrequencyLimit)
      return error = "freq_error takes a number from -" + number(kFrequencyLimit) + " to " + number(kFrequencyLimit), false;
    truth.setFrequencyError(*v);
    return true;
  }
  return std::nullopt;
}

// Uses commas without spaces and the same %.9g format, so parsePhaseList reads the text back.
std::string phaseListText(const std::array<double, 3>& values) {
  return number(values[0]) + "," + number(values[1]) + "," + number(values[2]);
}

}  // namespace morvell::sim::transducer
