#pragma once
// Which TCP port a network channel's pipe name reaches. A server with several
// lines serves each on a port of its own: "Morvell" on the base port (the
// setting "NetPort"), "Morvell2" .. "Morvell99" on the base port plus their
// number. The registration service "NETCLIENT" has a port of its own and is
// not a line.
#include <cstdint>
#include <optional>
#include <string_view>

namespace io4710 {

inline constexpr std::string_view kLinePipeName = "Morvell";
inline constexpr int kLastLineNumber = 99;

// The offset from the base port of the line named `pipe` (exactly as
// written: "Morvell" 0, "Morvell7" 7); nothing for any other name, "Morvell1"
// and numbers with a leading zero included.
std::optional<int> linePortOffset(std::string_view pipe);

// The port of the line named `pipe` on a server whose base port is
// `basePort`; nothing for a name that is not a line's or a port beyond 65535.
std::optional<uint16_t> linePort(std::string_view pipe, uint16_t basePort);

}  // namespace io4710
