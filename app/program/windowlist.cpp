/*
 * Fills the window registry by calling each area's registration function in a fixed order. main
 * calls it once, before the program runs, with the same registry it later passes to RunProgram.
 */
#include "windowlist.h"

#include "config/clockwindows.h"
#include "config/configwindows.h"
#include "core/windowregistry.h"
#include "journals/fmmagview.h"
#include "live/livewindows.h"
#include "main/mainwindows.h"
#include "modules/modulewindows.h"
#include "modules/production/buildrkwindows.h"
#include "modules/rk3742/rk3742windows.h"
#include "modules/rk3743/rk3743windows.h"
#include "modules/rk3750/rk3750windows.h"
#include "modules/rk3758/rk3758windows.h"
#include "production/productionwindows.h"
#include "tools/toolwindows.h"
#include "ui/uiwindows.h"

namespace morvell {

// Each call adds its own area's factories; the registry is the only state they share.
void RegisterProgramWindows(TWindowRegistry& registry) {
  RegisterUiWindows(registry);
  RegisterMainWindows(registry);
  RegisterLiveWindows(registry);
  RegisterConfigWindows(registry);
  RegisterToolWindows(registry);
  RegisterClockWindows(registry);
  RegisterJournalWindows(registry);
  RegisterModuleWindows(registry);
  RegisterRk3742Windows(registry);
  RegisterRk3743Windows(registry);
  RegisterRk3750Window(registry);
  RegisterRk3758Window(registry);
  RegisterBuildRkWindow(registry);
  RegisterProductionWindows(registry);
}

}  // namespace morvell
