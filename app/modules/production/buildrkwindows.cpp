/*
 * Registers the production window under the name "TfmBuildRK" and the BuildRK command, which finds
 * that window and opens it with channel reading paused; the command fails when no window is found.
 */
#include "modules/production/buildrkwindows.h"

#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "modules/production/fmmbuildrk.h"

namespace morvell {

void RegisterBuildRkWindow(TWindowRegistry& registry) {
  const QString name = QStringLiteral("TfmBuildRK");
  registry.RegisterWindow(name, [](QWidget* main) { return new TfmBuildRK(main); });
  registry.RegisterCommand(CommandName(TCommand::BuildRK), [&registry, name](const TOpenRequest&) {
    auto* window = registry.Find<TfmBuildRK>(name);
    return window && window->Open();
  }, TCommandOpening{.reading = TReadingAround::Paused});
}

}  // namespace morvell
