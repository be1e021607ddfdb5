// The commands of morvell-cli and the table that dispatches them. A command
// that needs an engine not built yet has a row without a runner: it is
// listed, its --help is shown, and running it ends with a usage error.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "session.h"

namespace morvell::cli {

struct CommandRow {
  const char* name;
  const char* synopsis;             // the line of the usage
  const char* help;                 // what --help adds below the synopsis
  std::vector<Option> options;  // the command's own options
  size_t minWords, maxWords;        // positional arguments
  int (*run)(Session& session, const Arguments& args);  // nullptr: not built yet
  const char* notBuiltReason;       // why it is not built yet
};

const std::vector<CommandRow>& Commands();
// The options every command takes, before or after its name.
const std::vector<Option>& GlobalOptions();

// The runners.
int RunScan(Session& session, const Arguments& args);
int RunInfo(Session& session, const Arguments& args);
int RunRead(Session& session, const Arguments& args);
int RunJournal(Session& session, const Arguments& args);
int RunClock(Session& session, const Arguments& args);

// What the process gives the command line.
struct CliEnvironment {
  std::function<bool()> stopRequested;  // Ctrl-C
  bool errIsTerminal = false;           // the progress bar is drawn
  std::string settingsPath;             // the program's settings file
};

// Parses `args` (without the program name), runs the command and returns the
// exit status. Rows go to `out`, everything else to `err`; --help to `out`.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env);

}  // namespace morvell::cli
