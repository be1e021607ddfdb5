/*
 * Registers each module panel by its class name, then binds commands to those panels: RK3741,
 * RK3747, RK3751 and RK3760 go through RegisterModuleCommand, while the older series and the combo
 * test have their own handlers.
 */
#include "modules/modulewindows.h"

#include "modules/combo/fmmcombotest.h"
#include "modules/plk36/fmmplk36.h"
#include "modules/rk3741/fmmrk3741.h"
#include "modules/rk3747/fmmrk3747.h"
#include "modules/rk3751/fmmrk3751.h"
#include "modules/rk3794/fmmrk3794.h"

namespace morvell {

void RegisterModuleWindows(TWindowRegistry& registry) {
  RegisterModulePanel<TfmRK3741>(registry, "TfmRK3741");
  // The configuration window is only registered as a panel here; no command in this function opens
  // it.
  RegisterModulePanel<TfmRK3741Cfg>(registry, "TfmRK3741Cfg");
  RegisterModulePanel<TfmRK3747>(registry, "TfmRK3747");
  RegisterModulePanel<TfmRK3751>(registry, "TfmRK3751");
  RegisterModulePanel<TfmRK3794>(registry, "TfmRK3794");
  RegisterModulePanel<TfmPLK36>(registry, "TfmPLK36");
  RegisterModulePanel<TfmmComboTest>(registry, "TfmmComboTest");

  RegisterModuleCommand<TfmRK3741>(registry, TCommand::RK3741, "TfmRK3741");
  RegisterModuleCommand<TfmRK3747>(registry, TCommand::RK3747, "TfmRK3747");
  RegisterModuleCommand<TfmRK3751>(registry, TCommand::RK3751, "TfmRK3751");
  // The RK3760 command opens the position indicator window, TfmPLK36.
  RegisterModuleCommand<TfmPLK36>(registry, TCommand::RK3760, "TfmPLK36");
  // Unlike RegisterModuleCommand, no TCommandOpening is passed, so no address prompt is set up.
  // The request's "mode" entry goes to ShowModule as a third argument.
  registry.RegisterCommand(CommandName(TCommand::BuildOldSeries), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmRK3794>(QStringLiteral("TfmRK3794"));
    // A missing window gives false, just as a window that refused to show.
    return window && window->ShowModule(r.channel, r.address, r.extra.value(QStringLiteral("mode")).toInt());
  });
  registry.RegisterCommand(CommandName(TCommand::ComboTest), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmmComboTest>(QStringLiteral("TfmmComboTest"));
    // The combo test gets only the channel; the request's address is not used.
    return window && window->ShowTest(r.channel);
  });
}

}  // namespace morvell
