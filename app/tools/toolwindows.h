// Registers the diagnostics windows with the program's registry.
#pragma once

namespace morvell {

class TWindowRegistry;
void RegisterToolWindows(TWindowRegistry& registry);

}  // namespace morvell
