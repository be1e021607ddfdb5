/* io4710 — the command runner's timed form, for exchanges timed against a
 * clock (the module clocks' reads and sets). */
#ifndef IO4710_RUN_NOW_H
#define IO4710_RUN_NOW_H

#include "api.h"

/* As ipcCmdRun, but the request goes out the moment the channel's lock is
 * had and no request pause follows it, for this call only (the process-wide
 * pause stays as it is). */
IO4710_API int32_t ipcCmdRunNow(io_handle_t handle, int32_t address, int32_t command, const uint8_t* parameters,
                                void* buffer, int32_t expected, int32_t preFlags, uint32_t preValue);

#endif
