/*
 * Wraps the io4710 discrete output calls for one channel and address into outcomes, taking a call
 * as done only when it returns 1. Setting outputs ignores the set result and relies on an optional
 * read-back; WriteConfig writes the configuration block, then the hold times, pausing 200 ms after
 * each, then reads both back and compares them.
 */
#include "modules/rk3741/rk3741engine.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3741/rk3741texts.h"

namespace morvell {
namespace {

// Milliseconds paused after each configuration write.
constexpr int kAfterWrite = 200;

}  // namespace

std::optional<TDOutAnswer> TRk3741Engine::ReadOutputs() const {
  TDOutAnswer answer{};
  if (rkGetDOut(channel_, address_, answer.data()) != 1) return std::nullopt;
  return answer;
}

TEngineOutcome TRk3741Engine::SetOutputs(int operation, uint8_t value, bool readBack,
                                         std::optional<TDOutAnswer>& read) const {
  TEngineOutcome outcome;
  // The set call's result is not checked; a failure shows only through the read-back.
  rkSetDOut(channel_, address_, operation, &value);
  if (!readBack) return outcome;
  read = ReadOutputs();
  if (!read) outcome.Fail().Error(TextNoAnswer(address_));
  return outcome;
}

TEngineOutcome TRk3741Engine::ReadConfig(TDOutConfig& config, TDOutHold& hold) const {
  TEngineOutcome outcome;
  TDOutConfig c{};
  TDOutHold h{};
  if (rkGetDOutCfg(channel_, address_, c.data()) != 1)
    return outcome.Fail().Error(Utf8(moduletexts::k3741CfgReadFailed));
  if (rkGetDOutTime(channel_, address_, h.data()) != 1)
    return outcome.Fail().Error(Utf8(moduletexts::k3741HoldReadFailed));
  config = c;
  hold = h;
  return outcome;
}

TEngineOutcome TRk3741Engine::WriteConfig(const TDOutConfig& config, const TDOutHold& hold,
                                          const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(moduletexts::kWritingConfiguration));
  // The chain stops at the first call that gives false, a pause included, so the hold times are
  // never written after a failed configuration write.
  const bool written = rkSetDOutCfg(channel_, address_, config.data()) == 1 && steps.Pause(kAfterWrite) &&
                       rkSetDOutTime(channel_, address_, hold.data()) == 1 && steps.Pause(kAfterWrite);
  if (!written) {
    steps.Hide();
    return outcome.Fail().Error(Utf8(moduletexts::k3741WriteFailed));
  }
  // Read back: what the module keeps must be what was written.
  TDOutConfig c{};
  TDOutHold h{};
  // A failed read-back and a mismatch give different messages.
  if (rkGetDOutCfg(channel_, address_, c.data()) != 1 || rkGetDOutTime(channel_, address_, h.data()) != 1)
    outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3741, address_));
  else if (c != config || h != hold)
    outcome.Fail().Error(TextWriteCheckFailed(Utf8(moduletexts::k3741CfgCaption)));
  steps.Hide();
  return outcome;
}

}  // namespace morvell
