// The RK3742 panel, its configuration and counter test windows and the
// command RK3742; the journal, clock and fixed data windows, opened by the
// panel under their class names.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterRk3742Windows(TWindowRegistry& registry);

}  // namespace morvell
