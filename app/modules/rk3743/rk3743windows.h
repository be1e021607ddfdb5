// The discrete input/output module's windows and its command "RK3743".
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterRk3743Windows(TWindowRegistry& registry);

}  // namespace morvell
