#pragma once
// The device kinds a seed can name, each with the factory that makes one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "line/device.h"

namespace morvell::sim {

// A new device of `kind` with its defaults, or nothing for an unknown kind.
std::unique_ptr<Device> makeDevice(std::string_view kind);
std::vector<std::string> deviceKinds();

}  // namespace morvell::sim
