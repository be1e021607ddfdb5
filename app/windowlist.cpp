#include "windowlist.h"

#include "core/corewindows.h"
#include "core/windowregistry.h"

namespace morvell {

void RegisterProgramWindows(TWindowRegistry& registry) {
  RegisterCoreWindows(registry);
}

}  // namespace morvell
