/*
 * Registers the converter window under the name Tfm3758, plus the RK3758 command, which asks for
 * an address, finds that window and opens it; the command fails when no window is found.
 */
#include "modules/rk3758/rk3758windows.h"

#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "modules/rk3758/fmm3758.h"

namespace morvell {

void RegisterRk3758Window(TWindowRegistry& registry) {
  const QString name = QStringLiteral("Tfm3758");
  registry.RegisterWindow(name, [](QWidget* main) { return new Tfm3758(main); });
  registry.RegisterCommand(CommandName(TCommand::RK3758), [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<Tfm3758>(name);
    return window && window->Open(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
