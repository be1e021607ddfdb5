// Registers the core's kept windows: the message window and the
// confirmation box.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterCoreWindows(TWindowRegistry& registry);

}  // namespace morvell
