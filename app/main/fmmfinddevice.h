// The device search window: every device answering on the PC's serial ports
// (at every line speed) and on the program's network servers, over an
// address range; opening a found device as the working channel's device.
#pragma once

#include "io4710.h"

#include <cstdint>

namespace morvell {

class TWindowRegistry;

// One row of the found-device table.
struct TFoundDevice {
  TDeviceType identity{};
  int32_t answer = 0;  // kvGetType's result: 0x4710, 0x0517 or 0x3700
  int typeCode = 0;
  int32_t portNumber = 0;
  uint32_t speed = 0;  // 0 for a network row
  int32_t canalMode = 0;
  int address = 0;
  int32_t serial = 0;
};

// Registers "TfmFindDevice" and the command that opens it ("Поиск устройств").
void RegisterFindDeviceWindow(TWindowRegistry& registry);

// Switches `channel` to `speed`, identifies the device at `address` and, when
// it answers, makes that speed the working channel's and opens the device:
// a transducer into the device list with reading started, a module's window.
void OpenFoundDevice(int32_t channel, int address, uint32_t speed);

// Runs one search pass without showing the window; the first two devices
// found, or false (with the message) when fewer than two answered.
bool FindTwoDevices(TFoundDevice& first, TFoundDevice& second);

}  // namespace morvell
