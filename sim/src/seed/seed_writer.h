#pragma once
// The state of a running set-up written as a seed: loading the text again
// gives the same lines, devices, settings, stored blocks, journals and faults.
#include <string>

namespace morvell::sim {

class Simulator;

std::string writeSeed(Simulator& sim);

}  // namespace morvell::sim
