/*
 * Keeps one process-wide, replaceable pause function behind a mutex. When none is set, a pause
 * falls back to a real sleep.
 */
#include "core/fixedpause.h"

#include <QThread>

#include <mutex>

namespace morvell {
namespace {

std::mutex pauseMutex;
TPauseFunction& PauseFunction() {
  static TPauseFunction function;
  return function;
}

}  // namespace

// The function is copied under the lock and called outside it. A long pause therefore never holds
// the lock, and a pause function may itself call SetPauseFunction.
void FixedPause(int ms) {
  if (ms <= 0) return;
  TPauseFunction function;
  {
    std::lock_guard lock(pauseMutex);
    function = PauseFunction();
  }
  if (function)
    function(ms);
  else
    QThread::msleep(static_cast<unsigned long>(ms));
}

TPauseFunction SetPauseFunction(TPauseFunction pause) {
  std::lock_guard lock(pauseMutex);
  return std::exchange(PauseFunction(), std::move(pause));
}

}  // namespace morvell
