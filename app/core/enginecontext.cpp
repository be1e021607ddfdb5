/*
 * Implements the engine context's stoppable pause, builds the context used by jobs on the worker,
 * and routes an engine's outcome messages to the message service in their order.
 */
#include "core/enginecontext.h"

#include "core/fixedpause.h"
#include "core/messageservice.h"
#include "core/worker.h"

#include <algorithm>

namespace morvell {
namespace {

// A stop is noticed at the latest one slice after it is requested.
constexpr int kPauseSliceMs = 250;

}  // namespace

// A custom `sleep` replaces the slicing entirely. Otherwise 600 ms is waited as 250, 250 and 100,
// with the stop flag checked before each slice. A value of 0 or below skips the loop and only
// reports whether the run was stopped.
bool TEngineContext::Pause(int ms) const {
  if (sleep) return sleep(ms);
  while (ms > 0) {
    if (Stopped()) return false;
    const int slice = std::min(ms, kPauseSliceMs);
    FixedPause(slice);
    ms -= slice;
  }
  return !Stopped();
}

TEngineContext WorkerEngineContext(TWorkerContext& worker) {
  TEngineContext context;
  // The lambdas hold the worker by reference, so the context must not outlive it. `sleep` and
  // `progress` stay empty, so Pause slices through FixedPause.
  context.stopped = [&worker] { return worker.Stopped(); };
  context.activity = [&worker](const QString& text) { worker.Post([text] { Messages().ShowActivity(text); }); };
  context.hideActivity = [&worker] { worker.Post([] { Messages().HideActivity(); }); };
  return context;
}

std::vector<QString> TEngineOutcome::Texts() const {
  std::vector<QString> texts;
  for (const TEngineMessage& m : messages) texts.push_back(m.text);
  return texts;
}

// Messages are shown in the order the engine added them.
void ShowOutcome(const TEngineOutcome& outcome) {
  for (const TEngineMessage& m : outcome.messages) {
    switch (m.kind) {
      case TEngineMessageKind::Error: Messages().ShowError(m.text); break;
      case TEngineMessageKind::Information: Messages().ShowInfo(m.text); break;
      case TEngineMessageKind::Exception: Messages().ShowException(m.text); break;
      case TEngineMessageKind::Box:
        Messages().SystemBox(m.caption, m.text, TBoxButtons::Ok, TBoxIcon::None);
        break;
      case TEngineMessageKind::ErrorBox:
        Messages().SystemBox(m.caption, m.text, TBoxButtons::Ok, TBoxIcon::Error);
        break;
    }
  }
}

}  // namespace morvell
