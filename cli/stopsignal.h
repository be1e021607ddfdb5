// Ctrl-C: SIGINT (and SIGTERM) set a flag the commands look at between
// exchanges; the exchange under way finishes and the line is closed cleanly.
#pragma once

namespace morvell::cli {

// Installs the handlers (the process's only signal state). SIGPIPE is
// ignored while a command runs: a closed standard output shows as a failed
// write, the line is closed, and then the process ends by SIGPIPE
// (EndByClosedOutput).
void InstallStopSignal();
bool StopSignalled();
// The signal that asked the stop (SIGINT or SIGTERM), 0 when none came.
int StopSignalNumber();
// The exit status for a run stopped by a signal: 130 for SIGINT, 143 for SIGTERM.
int InterruptedStatus();
// Ends the process as a writer to a closed pipe does: by SIGPIPE.
[[noreturn]] void EndByClosedOutput();

}  // namespace morvell::cli
