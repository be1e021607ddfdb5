#pragma once
// Text commands that change a running set-up (one command per line):
//   lines                                  lines, their paths and devices
//   fault <line> <address> <fault...>      inject a fault (see faults.h for the form, aims included)
//   clear <line> <address>                 remove the device's faults, bring it back on the line
//   set <line> <address> <key>=<value>     change a device option (the seed keys)
//   wire <line> on|off                     wire-time emulation
//   show <line> <address>                  a device's identity, settings and state
//   save <file>                            the current state as a seed that restores it
//   log [count]                            the last requests (default 20), secrets masked
//   help
// The reply ends with a line "ok" or "error: <why>".
#include <string>
#include <string_view>

namespace morvell::sim {

class Simulator;

std::string runControlCommand(Simulator& sim, std::string_view command);

}  // namespace morvell::sim
