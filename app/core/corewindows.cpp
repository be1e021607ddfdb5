/*
 * Registers factories for the message window and the confirmation box under their class names.
 * Each factory creates its window and passes the main window to the constructor.
 */
#include "core/corewindows.h"

#include "core/fmmvideomessage.h"
#include "core/fmmyesno.h"
#include "core/windowregistry.h"

namespace morvell {

void RegisterCoreWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TVideoMessage"), [](QWidget* main) { return new TVideoMessage(main); });
  registry.RegisterWindow(QStringLiteral("TYesNo"), [](QWidget* main) { return new TYesNo(main); });
}

}  // namespace morvell
