#pragma once
// One client connection of the network service, away from sockets: blocks
// and parameters come from `read`, answers go out through `write`. It ends
// when the peer goes away or sends something that is not a request: a block
// not of ours, a parameter count other than 9, or a data count beyond
// `maxDataBytes` (checked before anything is allocated).
#include <cstddef>
#include <cstdint>
#include <functional>

#include "netserver.h"

namespace morvell::net {

using ReadExact = std::function<bool(uint8_t* buffer, size_t length)>;
using WriteAll = std::function<bool(const uint8_t* data, size_t length)>;

void ServeConnection(const ReadExact& read, const WriteAll& write, const RunRequest& run, uint32_t maxDataBytes);

}  // namespace morvell::net
