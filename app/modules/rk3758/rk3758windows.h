// The temperature converter's window and its command "RK3758" (main window,
// device search, module production).
#pragma once

namespace morvell {

class TWindowRegistry;
void RegisterRk3758Window(TWindowRegistry& registry);

}  // namespace morvell
