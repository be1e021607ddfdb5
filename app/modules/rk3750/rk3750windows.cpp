/*
 * Registers the `TfmRK3750` window under one fixed name and binds the RK3750 command to it. An
 * open request asks for an address first, then finds that window and has it show the requested
 * channel and address.
 */
#include "modules/rk3750/rk3750windows.h"

#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "modules/rk3750/fmmrk3750.h"

namespace morvell {

void RegisterRk3750Window(TWindowRegistry& registry) {
  const QString name = QStringLiteral("TfmRK3750");
  registry.RegisterWindow(name, [](QWidget* main) { return new TfmRK3750(main); });
  // The lambda captures `registry` by reference, so the registry must outlive the command. The
  // command fails when no window of that name is found or when `ShowModule` refuses.
  registry.RegisterCommand(CommandName(TCommand::RK3750), [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<TfmRK3750>(name);
    return window && window->ShowModule(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
