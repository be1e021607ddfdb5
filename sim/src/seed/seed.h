#pragma once
// A whole simulated set-up as a seed describes it: firmware constants, lines
// and the devices on them with their faults.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line/device.h"
#include "line/firmware.h"
#include "line/frame_peer.h"
#include "stand/stand.h"

namespace morvell::sim {

struct LinePlan {
  std::optional<bool> wireTime;
  uint32_t initialSpeed = 9600;
  std::vector<std::unique_ptr<Device>> devices;
  // An instrument with a framing of its own; a line has it or devices, never both.
  std::unique_ptr<FramePeer> peer;
};

struct SetupPlan {
  FirmwareConstants firmware;
  std::map<int, LinePlan> lines;  // by line number (the COM number it is mapped to)
  // The stand every line shares ([stand]).
  std::shared_ptr<Stand> stand = std::make_shared<Stand>();
};

// Reads seed text; throws SeedError naming the line at fault.
SetupPlan loadSeed(std::string_view text);
// Reads a seed file; throws SeedError (line 0 when the file cannot be read).
SetupPlan loadSeedFile(const std::string& path);

}  // namespace morvell::sim
