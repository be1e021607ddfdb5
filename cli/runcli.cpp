// The command line: global options, the command, its options, then the run.
#include <fstream>
#include <optional>
#include <sstream>

#include "commands.h"
#include "framelistener.h"
#include "exitcodes.h"
#include "programsettings.h"
#include "programtables.h"
#include "row.h"

namespace morvell::cli {

// The function-local static is built on the first call, so kGlobalOptions below can bind to it
// while this file's statics are initialised.
const std::vector<Option>& GlobalOptions() {
  static const std::vector<Option> options = {{"--line"},   {"--port-map"}, {"--speed"},       {"--timeout"},
                                              {"--format"}, {"--trace"},    {"--help", false}, {"-h", false},
                                              {"--frames", false}, {"--version", false}};
  return options;
}

namespace {

const std::vector<Option>& kGlobalOptions = GlobalOptions();

// The upper bound for --timeout: 600000 ms is ten minutes.
constexpr int64_t kMaxTimeoutMs = 600000;

std::string Usage() {
  std::string text =
      "usage: morvell-cli [--line PATH|COMn|\\\\host\\pipe\\Morvell] [--port-map FILE] [--speed BAUD]\n"
      "                   [--timeout MS] [--format text|csv|json] [--trace FILE] COMMAND ...\n"
      "       morvell-cli --version\n"
      "commands:\n";
  // Commands without a run function are still listed, marked as not built, so the usage text shows
  // every command.
  for (const CommandRow& c : Commands()) {
    text += "  ";
    text += c.synopsis;
    if (!c.run) text += "   (not built yet)";
    text += '\n';
  }
  text +=
      "Options:\n"
      "  --line      the line: a device path, COMn (through --port-map or the program's\n"
      "              ComPortMap setting) or a network server's pipe; default COM1\n"
      "  --port-map  a file of n=path lines for COMn\n"
      "  --speed     line speed in baud (default 9600): " + LineSpeedsText() + "\n"
      "  --timeout   the read timeout constant in ms (the program's \"Тайм-аут приема\")\n"
      "  --format    text (default), csv or json (one object per line)\n"
      "  --trace     write the library's trace to FILE\n"
      "  --frames    every request and answer on standard error as it passes (JSON Lines with --format json)\n"
      "  --version   the version\n"
      "Addresses and masks are decimal or 0x hex; read and scan take lists and ranges\n"
      "of addresses (1,2,5 or 1-8). 'morvell-cli COMMAND --help' shows a command.\n"
      "Exit status: 0 done, 1 a device failed, 2 usage, 3 the line does not open or went\n"
      "away, 130 Ctrl-C, 143 SIGTERM; a reader that closes the output ends it by SIGPIPE.\n";
  return text;
}

// Every usage error prints its reason, then the whole usage text, and returns kExitUsage.
int UsageError(std::ostream& err, const std::string& why) {
  err << "morvell-cli: " << why << '\n' << Usage();
  return kExitUsage;
}

const CommandRow* FindCommand(const std::string& name) {
  for (const CommandRow& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

std::string CommandHelp(const CommandRow& c) {
  std::string text = std::string("usage: morvell-cli [global options] ") + c.synopsis + "\n" + c.help;
  if (!c.run) text += std::string("Not built yet: ") + c.notBuiltReason + ".\n";
  return text;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path);
  if (!file) return false;
  std::stringstream s;
  s << file.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env) {
  std::string error;
  Arguments global;
  // The global pass starts at word 0. StoppedAt is the index of the first word it did not take,
  // which is then read as the command name.
  if (!global.Parse(args, 0, kGlobalOptions, true, error)) return UsageError(err, error);
  const size_t at = global.StoppedAt();
  // --version is answered before a command is required, so it works on its own.
  if (global.Has("--version")) {
    out << "morvell-cli " << MORVELL_CLI_VERSION << '\n';
    return kExitDone;
  }
  // With no command left, only a help request succeeds; anything else is a usage error.
  if (at >= args.size()) {
    if (global.Has("--help") || global.Has("-h")) {
      out << Usage();
      return kExitDone;
    }
    return UsageError(err, "no command");
  }
  const CommandRow* command = FindCommand(args[at]);
  if (!command) return UsageError(err, "unknown command " + args[at]);

  // The command's options; the global ones may follow the command too.
  std::vector<Option> known = command->options;
  known.insert(known.end(), kGlobalOptions.begin(), kGlobalOptions.end());
  Arguments local;
  if (!local.Parse(args, at + 1, known, false, error)) return UsageError(err, error);
  if (local.Has("--version")) {
    out << "morvell-cli " << MORVELL_CLI_VERSION << '\n';
    return kExitDone;
  }
  // Help given before or after the command shows the command's help. It wins over a missing run
  // function and over a wrong word count.
  if (local.Has("--help") || local.Has("-h") || global.Has("--help") || global.Has("-h")) {
    out << CommandHelp(*command);
    return kExitDone;
  }
  if (!command->run) {
    err << "morvell-cli: " << command->name << " is not built yet: " << command->notBuiltReason << '\n';
    return kExitUsage;
  }
  // The argument count is checked only for commands that have a run function.
  if (local.Words().size() < command->minWords || local.Words().size() > command->maxWords)
    return UsageError(err, std::string(command->name) + ": wrong number of arguments\nusage: morvell-cli " +
                               command->synopsis);

  // A value given after the command wins over one given before it, which wins over the fallback:
  // "--speed 4800 read --speed 19200" uses 19200.
  auto option = [&](const std::string& name, const std::string& fallback) {
    return local.Get(name, global.Get(name, fallback));
  };
  LineSetup line;
  if (!ParseLineName(option("--line", "COM1"), line.name, error)) return UsageError(err, "--line: " + error);
  int64_t n = 0;
  // ParseNumber only bounds the number to uint32_t; IsLineSpeed then keeps only the listed rates,
  // so 9600 passes and 9601 is refused.
  if (!ParseNumber(option("--speed", "9600"), 1, UINT32_MAX, n) || !IsLineSpeed(n))
    return UsageError(err, "--speed: one of " + LineSpeedsText());
  line.speed = static_cast<uint32_t>(n);
  // Without --timeout, line.timeoutMs keeps whatever LineSetup starts it with.
  if (const std::string t = option("--timeout", ""); !t.empty()) {
    if (!ParseNumber(t, 1, kMaxTimeoutMs, n)) return UsageError(err, "--timeout: not a number of ms");
    line.timeoutMs = static_cast<int32_t>(n);
  }
  Format format = Format::Text;
  if (!ParseFormat(option("--format", "text"), format)) return UsageError(err, "--format: text, csv or json");
  // Settings and port maps that cannot be used stop the run before any
  // device is asked: a COM number quietly mapped elsewhere, or a server port
  // quietly taken as the default, would talk to the wrong line.
  std::vector<std::string> problems;
  // Settings problems are collected even when --port-map is given, so a bad value such as NetPort
  // stops the run either way.
  line.settings = ReadProgramSettings(env.settingsPath, &problems);
  if (const std::string file = option("--port-map", ""); !file.empty()) {
    if (!ReadFile(file, line.portMap)) return UsageError(err, "--port-map: cannot read " + file);
    for (const std::string& p : PortMapProblems(line.portMap, file, 0, kComCount)) problems.push_back(p);
  } else {
    // Without --port-map, the ComPortMap setting is the map, and its problems were already
    // collected by ReadProgramSettings.
    line.portMap = line.settings.comPortMap;
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) err << "morvell-cli: " << p << '\n';
    return kExitUsage;
  }
  line.trace = option("--trace", "");

  // The library is configured from `line` before `line` is moved into the Session.
  ConfigureLibrary(line);
  std::optional<FrameListener> frames;
  // The optional is emplaced before the Session is built, so as a local it is destroyed after the
  // Session.
  if (local.Has("--frames") || global.Has("--frames")) frames.emplace(err, format == Format::Json);
  Session session(out, err, env.stopRequested, env.errIsTerminal, format, std::move(line));
  const int status = command->run(session, local);
  // The command's status passes through Session::Finish, and its result is the exit status.
  return session.Finish(status);
}

}  // namespace morvell::cli
