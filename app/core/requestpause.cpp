/*
 * Sets the library's request pause under a mutex and counts the guards, so that one saved value is
 * restored.
 */
#include "core/requestpause.h"

#include <mutex>

#include "io4710.h"

namespace morvell {
namespace {

std::mutex gPauseMutex;
int gPauseGuards = 0;
int32_t gSavedPause = 0;

}  // namespace

TRequestPauseGuard::TRequestPauseGuard(int32_t ms) {
  std::lock_guard lock(gPauseMutex);
  // Only the first live guard saves the library's value.
  if (gPauseGuards++ == 0) xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &gSavedPause);
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &ms);
}

TRequestPauseGuard::~TRequestPauseGuard() {
  std::lock_guard lock(gPauseMutex);
  if (--gPauseGuards == 0) xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &gSavedPause);
}

}  // namespace morvell
