// Settings that stand in for what the operating system gave the program
// elsewhere: which device each COM number means, how the network service
// listens and whom it serves, the servers to offer, and the fixed values of
// the device firmware the library sends.
#pragma once

#include "core/settingkeys.h"

namespace morvell::settings {

// "n=path" pairs separated by ';' or newlines: COM n is that device.
inline constexpr TTextKey ComPortMap{"ComPortMap", ""};
// The network service and its clients.
inline constexpr TIntKey NetPort{"NetPort", 47100};
inline constexpr TIntKey NetClientPort{"NetClientPort", 47101};
inline constexpr TTextKey NetBindAddress{"NetBindAddress", "127.0.0.1"};
inline constexpr TTextKey NetAllowedPeers{"NetAllowedPeers", "127.0.0.1;::1"};
inline constexpr TIntKey NetMaxClients{"NetMaxClients", 8};
// Seconds a client may stay connected without sending a request.
inline constexpr TIntKey NetIdleTimeout{"NetIdleTimeout", 300};
// Servers offered for client mode: "name,comment" entries separated by ';'.
inline constexpr TTextKey NetServers{"NetServers", ""};
// Non-zero: each line of the packet log starts with its time and direction.
inline constexpr TIntKey PacketLogStamps{"PacketLogStamps", 0};

// Firmware constants, each with the library's own value as its default.
struct TFirmwareKey {
  const char* name;
  uint32_t id;  // IO_FW_*
};
const std::vector<TFirmwareKey>& FirmwareKeys();

}  // namespace morvell::settings
