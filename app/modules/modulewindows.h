// The registration of this folder's windows and commands, and the two
// registrations every module family uses.
#pragma once

#include "core/commandtable.h"
#include "core/windowregistry.h"

namespace morvell {

// A module window created by its class name.
template <class T>
void RegisterModulePanel(TWindowRegistry& registry, const char* className) {
  registry.RegisterWindow(QLatin1String(className), [](QWidget* main) { return new T(main); });
}

// A module window opened by a command with the channel and address the main
// window asked for.
template <class T>
void RegisterModuleCommand(TWindowRegistry& registry, TCommand command, const char* className) {
  const QString name = QLatin1String(className);
  registry.RegisterCommand(CommandName(command), [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<T>(name);
    return window && window->ShowModule(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

// The module windows, their configuration windows, the combo test; the
// commands RK3741, RK3747, RK3751, RK3760, the older series' sensor items and
// "Комбо тест" (RK3742 registers its own in rk3742/).
void RegisterModuleWindows(TWindowRegistry& registry);

}  // namespace morvell
