// morvell-cli: the line from a shell.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "exitcodes.h"
#include "programsettings.h"
#include "stopsignal.h"

int main(int argc, char** argv) {
  using namespace morvell::cli;
  // Installed first, so a Ctrl-C at any point of the run reaches stopRequested.
  InstallStopSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  CliEnvironment env;
  env.stopRequested = StopSignalled;
  env.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  env.settingsPath = ProgramSettingsPath();
  const int status = RunCli(args, std::cout, std::cerr, env);
  // Called only for the closed-output status.
  if (status == kExitOutputClosed) EndByClosedOutput();
  // An interrupted run returns InterruptedStatus's value rather than the constant.
  if (status == kExitInterrupted) return InterruptedStatus();
  return status;
}
