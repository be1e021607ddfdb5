/*
 * Waits on the PC clock so that the broadcast clock-synchronisation command leaves in time to land
 * on a whole minute, and offers two forms: a timing loop driven by hooks, and a wrapper that binds
 * those hooks to an engine context and the library call. The first loop polls in 50 ms slices up
 * to second 58 and reports progress. A second loop tightens to a few milliseconds until second 59.
 * The stopwatch then covers the lead time minus second 59's milliseconds. A stop is checked in
 * every loop and again just before the send.
 */
#include "config/minutesync.h"

#include "config/clockrules.h"
#include "io4710.h"

#include <algorithm>

namespace morvell {

namespace {

constexpr int32_t kBroadcast = 0xFF;
constexpr double kPollMs = 50;

}  // namespace

TMinuteSyncResult RunMinuteSync(TPcClock& clock, double leadMs, const TMinuteSyncHooks& hooks) {
  const auto stopped = [&] { return hooks.stopped && hooks.stopped(); };
  const auto show = [&](int percent) {
    if (hooks.progress) hooks.progress(percent);
  };
  show(0);
  const int start = clock.Now().time().second();
  int shown = 0;
  // Set once the clock has left the start second, so a start at second 59 waits through the whole
  // next minute instead of breaking at once.
  bool leftStart = false;
  for (;;) {
    if (stopped()) {
      show(0);
      return TMinuteSyncResult::Stopped;
    }
    const QTime now = clock.Now().time();
    const int second = now.second();
    if (second != start) leftStart = true;
    // From second 59 the wait runs through the next minute's second 58.
    if (second >= 58 && (start != 59 || leftStart)) break;
    const int percent = MinuteSyncProgress(start, second);
    if (percent != shown) show(shown = percent);
    // Sleeps at most 50 ms and never past the end of the second (at 980 ms only 20 ms), so each
    // new second is seen promptly.
    clock.Sleep(std::min(kPollMs, 1000.0 - now.msec()));
  }
  // Second 59: its milliseconds m, then lead - m more.
  QDateTime now = clock.Now();
  while (now.time().second() != 59) {
    if (stopped()) {
      show(0);
      return TMinuteSyncResult::Stopped;
    }
    const int left = 1000 - now.time().msec();
    // Within 5 ms of the change it re-reads without sleeping; otherwise it sleeps to about 4 ms
    // before the change.
    if (left > 5) clock.Sleep(std::min(kPollMs, left - 4.0));
    now = clock.Now();
  }
  const double mark = clock.StopwatchMs();
  // Example: second 59 first read at 3 ms with a 40 ms lead waits 37 ms more, so the send starts
  // at about 59.040.
  WaitForStopwatch(clock, mark + (leadMs - now.time().msec()));
  if (stopped()) {
    show(0);
    return TMinuteSyncResult::Stopped;
  }
  // A missing send hook counts as a failed send.
  const bool sent = hooks.send ? hooks.send() : false;
  show(100);
  return sent ? TMinuteSyncResult::Sent : TMinuteSyncResult::SendFailed;
}

TEngineOutcome RunMinuteSync(int32_t channel, TPcClock& clock, const TEngineContext& steps) {
  TMinuteSyncHooks hooks;
  hooks.stopped = [&steps] { return steps.Stopped(); };
  hooks.progress = [&steps](int percent) { steps.Progress(percent); };
  hooks.send = [channel] { return ipcSyncMinute(channel, kBroadcast) == 1; };
  TEngineOutcome outcome;
  // Both Stopped and SendFailed fail the outcome.
  if (RunMinuteSync(clock, LeadTimeMs(comGetSpeed(channel)), hooks) != TMinuteSyncResult::Sent) outcome.Fail();
  return outcome;
}

}  // namespace morvell
