/*
 * Adds two factories to the registry, each building its window with the main window it is handed
 * as parent.
 */
#include "ui/uiwindows.h"

#include "core/windowregistry.h"
#include "ui/fmmvideomessage.h"
#include "ui/fmmyesno.h"

namespace morvell {

void RegisterUiWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TVideoMessage"), [](QWidget* main) { return new TVideoMessage(main); });
  registry.RegisterWindow(QStringLiteral("TYesNo"), [](QWidget* main) { return new TYesNo(main); });
}

}  // namespace morvell
