/*
 * Runs one program session. It sets the production mode from the arguments, creates every
 * registered window, shows the main window and enters the event loop, then destroys the windows
 * whatever happened. An exception that escapes creation or the loop is reported to the crash log
 * and makes the exit code 1. A fatal exception that the application object caught during the loop
 * does the same.
 */
#include "ui/startup.h"

#include "core/appstate.h"
#include "core/crashlog.h"
#include "core/windowregistry.h"
#include "ui/morvellapplication.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace morvell {

namespace {

// Closing the main window ends the run; closing any other does not.
void LetOnlyMainWindowQuit(const TWindowRegistry& registry) {
  QWidget* main = registry.MainWindow();
  for (const QString& name : TWindowRegistry::CreationOrder()) {
    QWidget* window = registry.Window(name);
    if (window != nullptr && window != main) window->setAttribute(Qt::WA_QuitOnClose, false);
  }
}

int Run(QApplication& app, TWindowRegistry& registry) {
  SetStartupStage(kStageCreatingWindows);
  registry.CreateAll();
  SetStartupStage(kStageRunning);

  QWidget* main = registry.MainWindow();
  if (main == nullptr) {
    std::fputs("morvell: the main window is not part of this build\n", stderr);
    // Without a main window nothing is shown, and the run ends with code 0.
    return 0;
  }
  LetOnlyMainWindowQuit(registry);
  main->show();
  const int code = app.exec();
  const auto* morvellApp = qobject_cast<TMorvellApplication*>(&app);
  return morvellApp != nullptr && morvellApp->FatalExceptionSeen() ? 1 : code;
}

}  // namespace

int RunProgram(QApplication& app, TWindowRegistry& registry) {
  SetProductionMode(IsProductionSwitch(app.arguments()));
  if (auto* morvellApp = qobject_cast<TMorvellApplication*>(&app)) morvellApp->ClearFatalException();
  int code = 1;
  try {
    code = Run(app, registry);
  } catch (...) {
    ReportFatalException(std::current_exception());
    code = 1;
  }
  registry.DestroyAll();
  return code;
}

}  // namespace morvell
