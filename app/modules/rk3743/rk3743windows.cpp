/*
 * Registers the module's three windows by class name, each with a factory that takes the main
 * window as parent, and the RK3743 command.
 */
#include "modules/rk3743/rk3743windows.h"

#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "modules/rk3743/fmmconfigrk3743.h"
#include "modules/rk3743/fmmrk3743.h"
#include "modules/rk3743/fmmrk3743time.h"

namespace morvell {

void RegisterRk3743Windows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmRK3743"), [](QWidget* main) { return new TfmRK3743(main); });
  registry.RegisterWindow(QStringLiteral("TfmRK3743Time"), [](QWidget* main) { return new TfmRK3743Time(main); });
  registry.RegisterWindow(QStringLiteral("TfmConfigRK3743"), [](QWidget* main) { return new TfmConfigRK3743(main); });
  // The command asks for an address first, then opens the registered TfmRK3743 on the request's
  // channel and address. It reports failure when the window is not found or ShowModule returns
  // false. The lambda holds a reference to registry, which must outlive the command.
  registry.RegisterCommand(CommandName(TCommand::RK3743), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmRK3743>(QStringLiteral("TfmRK3743"));
    return window && window->ShowModule(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
