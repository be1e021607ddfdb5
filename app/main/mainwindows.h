// Registers the main window and its small dialogs (number, port, speed).
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterMainWindows(TWindowRegistry& registry);

}  // namespace morvell
