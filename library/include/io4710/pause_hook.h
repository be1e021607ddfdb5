/* io4710 — for tests of programs built on the library: the library's fixed
 * pauses (between the parts of a setpoint write, after a tariff record, before
 * a clear is checked, ...) go to a hook instead of being slept, so a test can
 * check them without waiting. Timeouts of reads are not pauses: they stay on
 * the real clock. */
#ifndef IO4710_PAUSE_HOOK_H
#define IO4710_PAUSE_HOOK_H

#include "api.h"

/* Called on the thread that runs the exchange, in place of sleeping `ms`. */
typedef void (*io_pause_hook_t)(int32_t ms, void* user);

/* Installs `hook` with its `user` data; nullptr puts sleeping back. Not for
 * use while exchanges run. */
IO4710_API void xSetPauseHook(io_pause_hook_t hook, void* user);

#endif
