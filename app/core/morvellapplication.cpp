/*
 * Names the application, versions it, and turns any exception that escapes event delivery into one
 * crash report and an exit with code 1.
 */
#include "core/morvellapplication.h"

#include "core/appstate.h"
#include "core/crashlog.h"

namespace morvell {

TMorvellApplication::TMorvellApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(QStringLiteral("KV"));
  setApplicationName(QStringLiteral("Morvell"));
  setApplicationVersion(ProgramFileVersion());
}

bool TMorvellApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Only the first one counts: the run is ending.
    if (!fatalSeen_) {
      fatalSeen_ = true;
      ReportFatalException(std::current_exception());
      exit(1);
    }
    // A later exception in the same run is swallowed, and the event counts as unhandled.
    return false;
  }
}

}  // namespace morvell
