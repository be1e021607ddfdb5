#include "tools/toolwindows.h"

#include "core/windowregistry.h"
#include "tools/fmmservernt.h"

namespace morvell {

void RegisterToolWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmServerNT"), [](QWidget* main) { return new TfmServerNT(main); });
  registry.RegisterCommand(QStringLiteral("NetClientConfig"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmServerNT>(QStringLiteral("TfmServerNT"));
    if (!window) return false;
    window->ShowServerSelection();
    return true;
  });
}

}  // namespace morvell
