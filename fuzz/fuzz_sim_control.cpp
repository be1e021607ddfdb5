// The simulator's control commands on a running set-up of every device kind:
// each line of the input is one command. "save" writes files and is left out.
#include <memory>
#include <sstream>
#include <string>

#include "control/control_commands.h"
#include "seed/seed.h"
#include "simulator.h"

namespace {

constexpr const char* kSetUp =
    "[transducer]\naddress = 1\nvariant = 0x18\n"
    "[transducer]\naddress = 2\nvariant = 0x21\nmodel = 0x0517\n"
    "[rk3742]\naddress = 0x11\n[rk3743]\naddress = 0x12\n[rk3750]\naddress = 0x13\n"
    "[energomonitor]\nline = 2\n";

morvell::sim::Simulator& simulator() {
  static auto sim = std::make_unique<morvell::sim::Simulator>(morvell::sim::loadSeed(kSetUp));
  return *sim;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string command;
  int count = 0;
  while (std::getline(lines, command) && ++count <= 16) {
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "save") continue;
    (void)morvell::sim::runControlCommand(simulator(), command);
  }
  return 0;
}
