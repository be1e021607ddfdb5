// morvell-sim: serves simulated lines on pseudo-terminals until interrupted.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/control_server.h"
#include "stand/stand_server.h"
#include "link_names.h"
#include "morvellversion.h"
#include "line/values.h"
#include "seed/seed.h"
#include "seed/seed_file.h"
#include "seed/seed_lookup.h"
#include "simulator.h"

namespace {

constexpr const char* kUsage =
    "usage: morvell-sim [--seed FILE] [--port-map FILE] [--link DIR] [--wire-time on|off] [--control SOCKET] [--stand-server NAME] [--verbose]\n"
    "       morvell-sim --send SOCKET COMMAND...\n"
    "\n"
    "  --seed FILE        lines, devices and faults (default: one transducer at address 1 on line 1);\n"
    "                     a bare name not in the working directory is one of the installed seeds\n"
    "  --port-map FILE    also write the port map (\"1=/dev/pts/N\" lines) to FILE\n"
    "  --link DIR         make DIR/COM1, DIR/COM2... links to the lines (stable names across runs)\n"
    "  --wire-time on|off pace bytes at the line speed (default: as the seed says, else off)\n"
    "  --control SOCKET   accept run-time commands (faults, settings, log) on a unix socket\n"
    "  --stand-server NAME serve the stand's current source on the local socket NAME (abstract, same user)\n"
    "  --verbose          print every request as it is served\n"
    "  --send SOCKET CMD  send one command to a running simulator and print the reply\n"
    "  --version          print the version\n";

constexpr const char* kDefaultSeed = "[transducer]\naddress = 1\n";

// An empty string means the option was not given; an unset wireTime leaves pacing to the seed.
struct Options {
  std::string seed, portMapFile, control, linkDir, standServer;
  std::optional<bool> wireTime;
  bool verbose = false;
};

// `i` is the index of the socket argument, and every argument after it is joined with single
// spaces into one command. The exit status is 2 when no command follows, 1 when the reply contains
// "error:" or sending throws, else 0.
int sendCommand(int argc, char** argv, int i) {
  if (i + 1 >= argc) {
    std::cerr << kUsage;
    return 2;
  }
  std::string command;
  for (int k = i + 1; k < argc; ++k) command += (k > i + 1 ? " " : "") + std::string(argv[k]);
  try {
    const std::string reply = morvell::sim::sendControlCommands(argv[i], command);
    std::cout << reply;
    return reply.find("error:") == std::string::npos ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "morvell-sim: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and advances i; with none left, it prints
    // usage and exits with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "morvell-sim: " << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    // --send ends option parsing: what follows belongs to the command, and options given before it
    // are not used.
    if (a == "--send") return sendCommand(argc, argv, i + 1);
    // The seed path is resolved while parsing, against the installed seed directory.
    if (a == "--seed") o.seed = morvell::sim::resolveSeedPath(value(), morvell::sim::installedSeedDir());
    else if (a == "--port-map") o.portMapFile = value();
    else if (a == "--control") o.control = value();
    else if (a == "--stand-server") o.standServer = value();
    else if (a == "--link") o.linkDir = value();
    else if (a == "--version") {
      std::cout << "morvell-sim " << morvell::kMorvellVersion << "\n";
      return 0;
    }
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--wire-time") {
      o.wireTime = morvell::sim::parseSwitch(value());
      if (!o.wireTime) {
        std::cerr << "morvell-sim: --wire-time takes on or off\n";
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "morvell-sim: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }

  // Signals are taken synchronously by the main thread below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // These signals are blocked before sim.start() and the servers, so any thread started afterwards
  // inherits the mask and the signals stay pending for sigtimedwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A write to a peer that has gone then fails with EPIPE instead of ending the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    auto plan = o.seed.empty() ? morvell::sim::loadSeed(kDefaultSeed) : morvell::sim::loadSeedFile(o.seed);
    morvell::sim::Simulator sim(std::move(plan), morvell::sim::SimulatorOptions{o.wireTime});
    for (auto* line : sim.lines()) line->log().setLimit(10000);  // a long run keeps only recent requests
    sim.start();

    for (auto* line : sim.lines()) {
      std::cout << "line " << line->number() << ": " << line->path() << (line->wireTime() ? " (wire time)" : "")
                << "\n";
      for (const auto& d : line->describeDevices()) std::cout << "  " << d << "\n";
    }
    std::cout << "port map: " << sim.portMap(';') << "\n";
    if (!o.portMapFile.empty()) {
      // Written aside and renamed, so a script waiting for the file never reads half of it.
      const std::string temporary = o.portMapFile + ".tmp";
      {
        std::ofstream out(temporary, std::ios::trunc);
        out << sim.portMap('\n') << "\n";
        if (!out) throw std::runtime_error("cannot write " + temporary);
      }
      if (std::rename(temporary.c_str(), o.portMapFile.c_str()) != 0)
        throw std::runtime_error("cannot write " + o.portMapFile);
    }
    // links is declared after sim, so its destructor removes the links before sim itself is
    // destroyed, also when an exception leaves the block.
    std::unique_ptr<morvell::sim::app::LinkNames> links;
    if (!o.linkDir.empty()) {
      std::map<int, std::string> paths;
      for (auto* line : sim.lines()) paths[line->number()] = line->path();
      links = std::make_unique<morvell::sim::app::LinkNames>(o.linkDir, paths);
      std::cout << "links: " << o.linkDir << "/COM1...\n";
    }
    std::unique_ptr<morvell::sim::ControlServer> control;
    if (!o.control.empty()) {
      control = std::make_unique<morvell::sim::ControlServer>(sim, o.control);
      std::cout << "control: " << control->path() << "\n";
    }
    std::unique_ptr<morvell::sim::StandServer> standServer;
    if (!o.standServer.empty()) {
      standServer = std::make_unique<morvell::sim::StandServer>(sim.stand(), o.standServer);
      std::cout << "stand server: " << standServer->name() << "\n";
    }
    std::cout.flush();

    // Counts the log entries of each line already printed, indexed by line number.
    std::vector<uint64_t> printed(256, 0);
    const timespec tick{0, 200'000'000};
    while (true) {
      // Returns a signal number when SIGINT, SIGTERM or SIGHUP is pending, or -1 after the 200 ms
      // tick; each tick refreshes the verbose output.
      const int sig = sigtimedwait(&signals, nullptr, &tick);
      if (sig > 0) break;
      if (!o.verbose) continue;
      for (auto* line : sim.lines()) {
        const auto entries = line->log().entries();
        const uint64_t total = line->log().total();
        uint64_t& seen = printed[static_cast<size_t>(line->number())];
        // Only entries the log still keeps can be printed. With 100 seen, a total of 130 and 20
        // kept, fresh is 20 and the 10 dropped entries are skipped.
        const size_t fresh = static_cast<size_t>(std::min<uint64_t>(total - seen, entries.size()));
        for (size_t k = entries.size() - fresh; k < entries.size(); ++k) std::cout << entries[k].text() << "\n";
        seen = total;
      }
      std::cout.flush();
    }
    // The servers, which were handed sim and its stand, are shut down before sim stops.
    standServer.reset();
    control.reset();
    sim.stop();
  } catch (const morvell::sim::SeedError& e) {
    // Seed errors name the seed file when one was given.
    std::cerr << "morvell-sim: " << (o.seed.empty() ? "" : o.seed + ": ") << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "morvell-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
