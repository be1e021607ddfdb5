// Ctrl-C: SIGINT (and SIGTERM) set a flag the commands look at between
// exchanges; the exchange under way finishes and the line is closed cleanly.
#pragma once

namespace morvell::cli {

// Installs the handlers (the process's only signal state).
void InstallStopSignal();
bool StopSignalled();

}  // namespace morvell::cli
