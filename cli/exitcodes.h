// The exit status of morvell-cli, which scripts rely on.
#pragma once

namespace morvell::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitDevice = 1;     // a device did not answer, answered wrongly or refused
inline constexpr int kExitUsage = 2;      // usage error, no command, or a command not built
inline constexpr int kExitLine = 3;       // the line does not open
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl-C

}  // namespace morvell::cli
