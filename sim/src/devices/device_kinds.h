#pragma once
// The device kinds a seed can name, each with the factory that makes one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "line/device.h"
#include "stand/stand.h"

namespace morvell::sim {

// A new device of `kind` with its defaults, or nothing for an unknown kind;
// transducers read `stand` when told to.
std::unique_ptr<Device> makeDevice(std::string_view kind, std::shared_ptr<const Stand> stand = nullptr);
std::vector<std::string> deviceKinds();

}  // namespace morvell::sim
