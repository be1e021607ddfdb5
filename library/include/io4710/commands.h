/* io4710 — the command runner. */
#ifndef IO4710_COMMANDS_H
#define IO4710_COMMANDS_H

#include "api.h"

#pragma pack(push, 1)
/* A device command for cmdRunDevice. */
typedef struct {
  uint8_t address;
  uint8_t command;
  uint8_t parameters[9];
  uint8_t preFlags;
  uint32_t preValue;
  void* buffer;
  int32_t expected; /* 0: no answer is read */
} TDeviceCommand;
#pragma pack(pop)

/* Clears the 9-byte block and stores `first` in byte 0; returns `first`. */
IO4710_API uint8_t _MakeParametrs(uint8_t* block, uint8_t first);

/* Runs one command: pre-commands by flag (0x01 write enable, 0x02 factory
 * unlock, 0x04 password kind 0, 0x10 password kind 1), the request, the
 * answer of `expected` bytes into `buffer`, and the pauses. */
IO4710_API int32_t ipcCmdRun(io_handle_t handle, int32_t address, int32_t command, const uint8_t* parameters,
                             void* buffer, int32_t expected, int32_t preFlags, uint32_t preValue);

IO4710_API int32_t cmdRunDevice(io_handle_t handle, const TDeviceCommand* record);

/* A window's own sequence of several commands on one channel (e.g. a write
 * and its read-back): `steps` runs on the calling thread with the channel's
 * lock held throughout, so no other thread's command (a network client's
 * included) runs between its commands; every library call it makes on this
 * channel uses that hold. Returns what `steps` returns, or 0 without calling
 * it when the lock was not obtained within the runner's wait (30 s) or the
 * handle is not listed. Keep `steps` short: the live reading waits meanwhile. */
typedef int32_t (*TSequenceSteps)(void* user, io_handle_t handle);
IO4710_API int32_t ipcRunHeld(io_handle_t handle, TSequenceSteps steps, void* user);

#endif
