#include "tools/toolwindows.h"

#include "core/dllconfig.h"
#include "core/windowregistry.h"
#include "main/questions.h"
#include "tools/fmmservernt.h"

namespace morvell {

void RegisterToolWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmmDllConfig"),
                          [](QWidget* main) { return new TfmmDllConfig(main, [] { return AskDeviceAddress(); }); });
  registry.RegisterCommand(QStringLiteral("DllConfig"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmmDllConfig>(QStringLiteral("TfmmDllConfig"));
    if (!window) return false;
    window->ShowConfig();
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmServerNT"), [](QWidget* main) { return new TfmServerNT(main); });
  registry.RegisterCommand(QStringLiteral("NetClientConfig"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmServerNT>(QStringLiteral("TfmServerNT"));
    if (!window) return false;
    window->ShowServerSelection();
    return true;
  });
}

}  // namespace morvell
