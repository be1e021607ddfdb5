// The minute synchronisation: the all-zero clock-synchronisation command sent
// to every device so that it arrives as the PC's clock reaches a whole
// minute. Runs on a worker; progress and the end go through callbacks.
#pragma once

#include "config/pcclock.h"
#include "core/enginecontext.h"

#include <functional>

namespace morvell {

struct TMinuteSyncHooks {
  // True once the user asked to stop; read at least ten times a second.
  std::function<bool()> stopped;
  // Percent 0..100 of the wait, called when it changes.
  std::function<void(int)> progress;
  // Sends the command; its result is the run's.
  std::function<bool()> send;
};

enum class TMinuteSyncResult { Sent, SendFailed, Stopped };

// Waits for second 58 of the minute (of the next minute when started at 59),
// then for second 59 and the lead time before the minute, and sends. A stop
// before the send sends nothing and reports progress 0.
TMinuteSyncResult RunMinuteSync(TPcClock& clock, double leadMs, const TMinuteSyncHooks& hooks);

// The same through the library: command 27 to the broadcast address, the
// context's stop and progress (the percent) as the hooks. Succeeds when
// sent; the system shows nothing either way.
TEngineOutcome RunMinuteSync(int32_t channel, TPcClock& clock, const TEngineContext& steps);

}  // namespace morvell
