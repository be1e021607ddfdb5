// The registration of this folder's windows and commands.
#pragma once

namespace morvell {

class TWindowRegistry;

// The module windows, their configuration and test windows, the combo test;
// the commands RK3741, RK3742, RK3747, RK3751, RK3760, the older series'
// sensor items and "Комбо тест".
void RegisterModuleWindows(TWindowRegistry& registry);

}  // namespace morvell
