// The RK3742 journal, clock and fixed data windows, opened by the RK3742
// window under their class names.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterRk3742Windows(TWindowRegistry& registry);

}  // namespace morvell
