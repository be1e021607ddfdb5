// The production windows and the commands that open them or run themselves.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterProductionWindows(TWindowRegistry& registry);

}  // namespace morvell
