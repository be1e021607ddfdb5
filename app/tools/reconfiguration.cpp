/*
 * Rescales calibration coefficients of listed devices and writes them back with a check.
 * Reconfigure reads the device's type and looks up its full serial number in the voltage and power
 * lists. It then reads the coefficient block and computes the new one with ReconfigureBlock. The
 * block is written after a 500 ms pause and read back after a further 1200 ms for comparison. Any
 * failing step stops with a message in the outcome; activity, when set, receives progress texts.
 */
#include "tools/reconfiguration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficients/coefficienttexts.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

// Group indices for GroupWord/SetGroupWord; B is used only for three phases.
constexpr int kGroupA = 0, kGroupB = 1, kGroupC = 2;
constexpr int kBeforeWriteMs = 500;
constexpr int kBeforeCheckMs = 1200;

template <size_t N>
bool Listed(const std::array<uint32_t, N>& list, uint32_t serial) {
  return std::find(list.begin(), list.end(), serial) != list.end();
}

// The fraction is dropped, not rounded.
uint32_t Scaled(uint16_t word) { return static_cast<uint32_t>(std::trunc(word * kReconfigurationFactor)); }

}  // namespace

TReconfiguredBlock ReconfigureBlock(const TCoefficientBlock& block, bool voltage, bool power, int phaseCount) {
  TReconfiguredBlock out;
  out.block = block;
  // Groups A and C always, B only when phaseCount is 3.
  std::vector<int> groups{kGroupA, kGroupC};
  if (phaseCount == 3) groups.push_back(kGroupB);
  auto set = [&out](int group, int word, uint32_t value) {
    // A value above 0xFFFF clears fits but is still passed on; Reconfigure then refuses to write
    // the block.
    if (value > 0xFFFF) out.fits = false;
    SetGroupWord(out.block, group, word, value);
  };
  for (int group : groups) {
    const uint16_t volts = GroupWord(block, group, kVoltage);
    // Zero words and words at or above the limit are left unchanged.
    if (voltage && volts != 0 && volts < kVoltageLimit) {
      set(group, kVoltage, Scaled(volts));
      out.changed = true;
    }
    const uint16_t watts = GroupWord(block, group, kPower1);
    // Both power words are scaled together, on the strength of the first word alone.
    if (power && watts != 0 && watts < kPowerLimit) {
      set(group, kPower1, Scaled(watts));
      set(group, kPower2, Scaled(GroupWord(block, group, kPower2)));
      out.changed = true;
    }
  }
  return out;
}

TReconfigurationOutcome Reconfigure(int32_t channel, int address, const std::function<void(const QString&)>& activity) {
  TReconfigurationOutcome outcome;
  auto show = [&activity](const char* text) {
    if (activity) activity(Utf8(text));
  };
  show(utilitytexts::kReconfiguring);
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) {
    outcome.message = TextNoAnswer(address);
    return outcome;
  }
  // The whole serial number: its low 16 bits alone would also name devices 65536 higher.
  const uint32_t serial = identity.serial;
  const int number = static_cast<int>(serial);
  const bool voltage = Listed(kVoltageReconfigurationList, serial);
  const bool power = Listed(kPowerReconfigurationList, serial);
  // A device on neither list is not touched.
  if (!voltage && !power) {
    outcome.message = QString::asprintf(utilitytexts::kNotListed, number);
    return outcome;
  }
  TCoefficientBlock block{};
  if (!ReadCoefficientBlock(channel, address, block)) {
    outcome.message = Utf8(utilitytexts::kReadFailed);
    return outcome;
  }
  const TReconfiguredBlock next = ReconfigureBlock(block, voltage, power, identity.phaseCount);
  // Nothing to scale, so nothing is written.
  if (!next.changed) {
    outcome.message = QString::asprintf(utilitytexts::kAlreadyDone, number);
    return outcome;
  }
  // A word that would not fit its 16 bits is never written cut.
  if (!next.fits) {
    outcome.message = Utf8(utilitytexts::kWriteFailed);
    return outcome;
  }
  show(utilitytexts::kWritingCoefficients);
  // The write starts only after this fixed pause.
  FixedPause(kBeforeWriteMs);
  if (!WriteCoefficientBlock(channel, address, next.block)) {
    outcome.message = Utf8(utilitytexts::kWriteFailed);
    return outcome;
  }
  // The read-back starts only after this longer pause.
  FixedPause(kBeforeCheckMs);
  TCoefficientBlock read{};
  if (!ReadCoefficientBlock(channel, address, read)) {
    outcome.message = Utf8(coefficienttexts::kCheckReadFailed);
    return outcome;
  }
  // The read-back must equal the block that was written; otherwise the write is reported as not
  // adequate.
  if (read != next.block) {
    outcome.message = Utf8(coefficienttexts::kNotAdequate);
    return outcome;
  }
  outcome.ok = true;
  outcome.message = Utf8(utilitytexts::kDone);
  return outcome;
}

}  // namespace morvell
