// Registers the shared kept windows: the message window and the
// confirmation box.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterUiWindows(TWindowRegistry& registry);

}  // namespace morvell
