// What the main window does before a command's window opens: ask an address,
// ask a listed device able to do the command, stop the reading cycle, or
// nothing. One row per command that does something; the rest open at once.
#pragma once

#include <optional>

#include "core/commandid.h"
#include "devices/devicecatalogue.h"

namespace morvell {

enum class TBeforeOpen {
  Nothing,
  AskAddress,     // asks a device address
  AskDevice,      // asks a listed device with the row's capability
  ForgetReading,  // stops reading for good and empties the reading list
  Broadcast,      // addressed to every device on the line
  NeedsChannel,   // refused while no channel is open
};

// What happens to the reading cycle around the window.
enum class TReadingAround {
  Keeps,
  PausedWhileAsking,  // stopped (pages cleared) while the device is asked, when devices are listed
  PausedAfterAsking,  // stopped once the device is chosen
  Paused,             // stopped before the window opens
};

struct TCommandOpening {
  TCommand command;
  TBeforeOpen before;
  std::optional<TCapability> capability;  // what the device asked for must do (AskDevice)
  TReadingAround reading;
  bool repaint;  // redraws the main window first: the next step holds the line a while
};

// The row of `command`; a command without one opens at once.
const TCommandOpening& CommandOpening(TCommand command);

}  // namespace morvell
