// The exported pause hook: a clock whose pauses go to the caller's function.
#include "io4710/pause_hook.h"

#include "platform/clock.h"

namespace {

class HookClock final : public io4710::platform::Clock {
 public:
  void sleepMs(int32_t ms) override { hook_(ms, user_); }
  void set(io_pause_hook_t hook, void* user) {
    hook_ = hook;
    user_ = user;
  }

 private:
  io_pause_hook_t hook_ = nullptr;
  void* user_ = nullptr;
};

HookClock hookClock;

}  // namespace

IO4710_API void xSetPauseHook(io_pause_hook_t hook, void* user) {
  if (!hook) {
    io4710::platform::setClock(nullptr);
    return;
  }
  io4710::platform::setClock(nullptr);
  hookClock.set(hook, user);
  io4710::platform::setClock(&hookClock);
}
