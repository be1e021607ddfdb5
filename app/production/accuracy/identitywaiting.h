// A transducer's identity read for a window's command, on a worker while
// the main thread waits drawing; none when the device did not answer.
#pragma once

#include <optional>

#include "core/waitingcall.h"
#include "io4710.h"

namespace morvell {

inline std::optional<TSensorType> ReadIdentityWaiting(int32_t channel, int address) {
  using TIdentity = std::optional<TSensorType>;
  return CallWaiting<TIdentity>([channel, address]() -> TIdentity {
    TSensorType identity{};
    if (ipcGetType(channel, address, &identity) != 1) return std::nullopt;
    return identity;
  });
}

}  // namespace morvell
