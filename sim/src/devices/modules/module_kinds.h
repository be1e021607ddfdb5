#pragma once
// The module types of the simulated line, one factory each (one file each).
#include <memory>

#include "line/device.h"

namespace morvell::sim::modules {

std::unique_ptr<Device> makeRk3741();  // discrete outputs
std::unique_ptr<Device> makeRk3742();  // discrete inputs and counters
std::unique_ptr<Device> makeRk3743();  // discrete inputs and outputs
std::unique_ptr<Device> makeRk3744();  // RS-232/RS-485 interface converter, address 0
std::unique_ptr<Device> makeRk3746();  // identity, address and status only
std::unique_ptr<Device> makeRk3747();  // analog output
std::unique_ptr<Device> makeRk3750();  // analog input with its table
std::unique_ptr<Device> makeRk3751();  // two-line display
std::unique_ptr<Device> makeRk3758();  // temperature converter
std::unique_ptr<Device> makeRk3760();  // position indicator
std::unique_ptr<Device> makeRk3791();  // frequency measuring module, address 128
std::unique_ptr<Device> makeRk3794();  // sensor modules (type 0x3794 or 0x3795)

}  // namespace morvell::sim::modules
