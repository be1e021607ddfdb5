#pragma once
// Where `--seed NAME` is read from: a path as given, or a bare name among the
// seeds installed with the simulator (morvell-sim --seed demo.seed from any
// folder).
#include <string>

namespace morvell::sim {

// NAME as given when it holds a slash or names an existing file; otherwise
// NAME in `installedDir` when a regular file of that name is there; otherwise
// NAME as given, so that the error names what the user typed.
std::string resolveSeedPath(const std::string& name, const std::string& installedDir);

// The installed seeds of the running program: share/morvell-sim/seeds beside
// the folder of its executable (/usr/share/morvell-sim/seeds for /usr/bin);
// empty when the executable's path is unknown.
std::string installedSeedDir();

}  // namespace morvell::sim
