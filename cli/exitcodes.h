// The exit status of morvell-cli, which scripts rely on.
#pragma once

namespace morvell::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitDevice = 1;     // a device did not answer, answered wrongly or refused
inline constexpr int kExitUsage = 2;      // usage error, no command, or a command not built
inline constexpr int kExitLine = 3;       // the line does not open, or its port went away
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl-C (SIGINT)
inline constexpr int kExitTerminated = 143;   // stopped by SIGTERM
// Standard output was closed by its reader (`... | head`): the process ends
// by SIGPIPE, as the shell's own tools do, after the line is closed.
inline constexpr int kExitOutputClosed = 141;

}  // namespace morvell::cli
