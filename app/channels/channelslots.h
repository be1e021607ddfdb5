// The program's channels: slot A (the working channel every command uses)
// and slot B, each a library channel or -1.
#pragma once

#include <QString>
#include <cstdint>

namespace morvell {

enum TChannelSlot { ChannelA = 0, ChannelB = 1 };

// Opens a library channel into the slot; on failure the slot stays as it was.
bool OpenChannel(TChannelSlot slot, int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode,
                 const QString& path = {});
// The stored "TimeOutConstant" as a channel takes it: at least 100 ms. The
// library bounds every read timeout constant it is given (at most ten
// minutes), so no caller clamps a second time.
int32_t ReadTimeoutConstant(int32_t stored);
// Opens a channel of no slot (a tool's own) as OpenChannel opens one; -1
// when it did not open.
int32_t OpenLooseChannel(int32_t port, uint32_t speed, int32_t canalMode, int32_t rtsMode);
// Closes a channel a tool or a try opened for itself, unless a slot holds
// it: the library hands out the channel already open on the same path, and
// one close ends it for every holder.
void CloseLooseChannel(int32_t handle);
// A channel opened elsewhere (the registration service's) becomes the slot's.
bool AdoptChannel(TChannelSlot slot, int32_t handle);
// Closes the slot's channel; for channel A the status bar's channel text is cleared.
bool CloseChannel(TChannelSlot slot);
// 0: channel A, 1: channel B, anything else -1.
int32_t ChannelOf(int index);

// Checks that show their own message and return false.
bool RequireAnyChannel();
bool RequireWorkingChannel();

}  // namespace morvell
