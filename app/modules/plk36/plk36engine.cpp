/*
 * Runs the PLK36 exchanges through the io4710 library: one data read, and a setup of count and
 * direction that WriteSetup writes, reads back with ReadSetup and compares. A library call counts
 * as successful only when it returns 1. A stop asked during the pre-write pause ends the write
 * with a failed outcome and no message.
 */
#include "modules/plk36/plk36engine.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/plk36/plk36texts.h"

namespace morvell {
namespace {

// The pause in milliseconds before each setup write; the test expects exactly one pause of 500.
constexpr int kBeforeWrite = 500;

}  // namespace

std::optional<TPositionAnswer> TPlk36Engine::ReadData() const {
  TPositionAnswer answer{};
  // The buffer starts zeroed, and the answer is given back only when the library call returns 1.
  if (rkGet3760Data(channel_, address_, answer.data()) != 1) return std::nullopt;
  return answer;
}

TEngineOutcome TPlk36Engine::ReadSetup(TPositionSetup& setup) const {
  TEngineOutcome outcome;
  uint8_t count = 0, direction = 0;
  if (rkGetCountPosition(channel_, address_, &count, &direction) != 1)
    return outcome.Fail().Error(TextReadFailed(Utf8(moduletexts::kPlkCheckText)));
  // The caller's setup is changed only on success.
  setup = {count, direction};
  return outcome;
}

TEngineOutcome TPlk36Engine::WriteSetup(const TPositionSetup& setup, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(moduletexts::kPlkWriting));
  // Every exit goes through done, so the progress text shown above is always hidden again.
  const auto done = [&](TEngineOutcome& o) -> TEngineOutcome& {
    steps.Hide();
    return o;
  };
  if (!steps.Pause(kBeforeWrite)) return done(outcome.Fail());
  if (rkSetCountPosition(channel_, address_, setup.count, setup.direction) != 1) return done(outcome.Fail());
  TPositionSetup kept;
  // A failed read-back returns ReadSetup's outcome, which carries its read-failed message.
  outcome = ReadSetup(kept);
  if (!outcome.ok) return done(outcome);
  const QString differs = TextWriteCheckFailed(Utf8(moduletexts::kPlkCheckText));
  // The count and the direction are checked separately, so a read-back of {5,0} against {20,1}
  // gives the same message twice.
  if (kept.count != setup.count) outcome.Fail().Error(differs);
  if (kept.direction != setup.direction) outcome.Fail().Error(differs);
  return done(outcome);
}

}  // namespace morvell
