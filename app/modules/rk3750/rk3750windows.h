// The registration of the analog input window and its command.
#pragma once

namespace morvell {

class TWindowRegistry;

// `TfmRK3750` and the command RK3750 (main menu, device search).
void RegisterRk3750Window(TWindowRegistry& registry);

}  // namespace morvell
