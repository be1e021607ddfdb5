// morvell-lined: serves this computer's serial lines to the program and the
// command line on other computers, as a system service.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "lineconfig.h"
#include "lineservice.h"
#include "log.h"

namespace {

constexpr const char* kDefaultConfig = "/etc/morvell/lined.conf";
constexpr int kExitFault = 1, kExitUsage = 2;

void Usage(FILE* to) {
  std::fprintf(to,
               "usage: morvell-lined [--config FILE] [--check]\n"
               "Serves the serial lines named in FILE (default %s) over the network.\n"
               "  --config FILE  the configuration file\n"
               "  --check        check the configuration, print its errors and exit (0: fine)\n"
               "SIGHUP reloads the configuration; SIGTERM stops.\n",
               kDefaultConfig);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvell::lined;
  std::string path = kDefaultConfig;
  bool check = false;
  // An unknown argument, or --config with no file after it, prints the usage on stderr and exits
  // 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--config" && i + 1 < argc) {
      path = argv[++i];
    } else if (arg.rfind("--config=", 0) == 0) {
      // 9 is the length of "--config=", so "--config=/etc/x.conf" gives /etc/x.conf.
      path = arg.substr(9);
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "morvell-lined: unknown argument \"%s\"\n", arg.c_str());
      Usage(stderr);
      return kExitUsage;
    }
  }

  ConfigOutcome first = ReadConfigFile(path);
  for (const std::string& e : first.errors) {
    // With --check the errors go bare to stderr and a bad file exits 2; as a service they are
    // logged as faults and it exits 1.
    if (check) std::fprintf(stderr, "%s\n", e.c_str());
    else Log(LogLevel::Fault, e);
  }
  if (!first.config) return check ? kExitUsage : kExitFault;
  if (check) {
    std::printf("%s: %zu line(s), fine\n", path.c_str(), first.config->lines.size());
    return 0;
  }

  // The signals are taken by this thread alone, in turn, with sigwait; every
  // thread started after this inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A client gone mid-reply makes a send fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  {
    // The service lives in this block so its destructor stops every line and closes every channel
    // before "stopped" is logged.
    LineService service;
    const int served = service.apply(*first.config);
    // Serving nothing is fatal only at start; a reload that serves no line keeps running.
    if (served == 0) {
      Log(LogLevel::Fault, "no line could be served");
      return kExitFault;
    }
    Log(LogLevel::Info, "serving " + std::to_string(served) + " of " + std::to_string(first.config->lines.size()) +
                            " line(s) from " + path);
    for (;;) {
      int signal = 0;
      // A failed wait is retried and never ends the loop.
      if (sigwait(&signals, &signal) != 0) continue;
      // Anything but SIGHUP is SIGTERM or SIGINT, the only other signals in the set.
      if (signal != SIGHUP) {
        Log(LogLevel::Info, std::string("stopping (") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + ")");
        break;
      }
      ConfigOutcome next = ReadConfigFile(path);
      // A file with errors is not applied at all, so every line, client and firmware code stays as
      // it was.
      if (!next.config) {
        for (const std::string& e : next.errors) Log(LogLevel::Fault, e);
        Log(LogLevel::Warning, "reload refused: the configuration has errors; serving on as before");
        continue;
      }
      const int now = service.apply(*next.config);
      Log(LogLevel::Info, "reloaded: serving " + std::to_string(now) + " of " +
                              std::to_string(next.config->lines.size()) + " line(s)");
    }
  }
  Log(LogLevel::Info, "stopped");
  return 0;
}
