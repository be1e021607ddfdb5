/*
 * Fills the registry by calling the core, main, tool and journal groups' registration functions in
 * that order.
 */
#include "windowlist.h"

#include "core/corewindows.h"
#include "core/windowregistry.h"
#include "journals/fmmagview.h"
#include "main/mainwindows.h"
#include "tools/toolwindows.h"

namespace morvell {

void RegisterProgramWindows(TWindowRegistry& registry) {
  RegisterCoreWindows(registry);
  RegisterMainWindows(registry);
  RegisterToolWindows(registry);
  RegisterJournalWindows(registry);
}

}  // namespace morvell
