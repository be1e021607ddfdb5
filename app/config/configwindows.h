// The registration of this folder's windows and commands.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterConfigWindows(TWindowRegistry& registry);

}  // namespace morvell
