// The windows of the live folder: the trend window, opened by its command
// (TrendsCommand()) from the live monitor and the main window.
#pragma once

namespace morvell {

class TWindowRegistry;
void RegisterLiveWindows(TWindowRegistry& registry);

}  // namespace morvell
