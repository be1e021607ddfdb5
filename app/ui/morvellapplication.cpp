#include "ui/morvellapplication.h"

#include "core/appstate.h"
#include "core/crashlog.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QTranslator>

#include <clocale>

namespace morvell {

TMorvellApplication::TMorvellApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(QStringLiteral("KV"));
  setApplicationName(QStringLiteral("Morvell"));
  setApplicationVersion(ProgramFileVersion());
  // QApplication takes the user's locale for every category; numbers written
  // by printf-style code (here and in the library) must keep the '.'.
  std::setlocale(LC_NUMERIC, "C");
  // Qt's own texts (file dialogs, the buttons of system boxes) in the user's
  // language, from the translations the system installed with Qt.
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTexts);
}

bool TMorvellApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Only the first one counts: the run is ending.
    if (!fatalSeen_.exchange(true)) {
      ReportFatalException(std::current_exception());
      // A worker thread's event loop hands the ending to the main thread.
      QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
    return false;
  }
}

}  // namespace morvell
