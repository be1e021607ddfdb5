// The program's windows: every kept window registers its factory (and the
// commands that open it) here as it is built.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterProgramWindows(TWindowRegistry& registry);

}  // namespace morvell
