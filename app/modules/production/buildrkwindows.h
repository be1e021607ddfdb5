// The module production window and its command "BuildRK" (the main
// window's production item "Модулей серии RK").
#pragma once

namespace morvell {

class TWindowRegistry;
void RegisterBuildRkWindow(TWindowRegistry& registry);

}  // namespace morvell
