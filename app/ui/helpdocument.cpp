/*
 * Finds the manual's folder among a list of places, loads it and shows it in one help window kept
 * for the whole run. A second request for the same folder only raises that window; a different
 * folder closes it and opens a new one.
 */
#include "ui/helpdocument.h"

#include "core/messageservice.h"
#include "manual/helpwindow.h"
#include "manual/manual.h"
#include "manual/manuallocation.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace morvell {

namespace {

// The one help window of the program, while it is open.
QPointer<THelpWindow>& OpenWindow() {
  // QPointer turns null once the window is destroyed, so a deleted window is created again rather
  // than used.
  static QPointer<THelpWindow> window;
  return window;
}

}  // namespace

QString HelpDocumentPath() { return FindManualDirectory(ManualPlaces()); }

bool OpenHelpDocument(const QStringList& places) {
  const QString directory = FindManualDirectory(places);
  TManual manual;
  if (directory.isEmpty() || !manual.Load(directory)) {
    QStringList shown;
    for (const QString& place : places) shown << QDir::toNativeSeparators(place);
    Messages().ShowError(QStringLiteral("Руководство пользователя не найдено. Искали в:\n") + shown.join(QLatin1Char('\n')));
    return false;
  }
  QPointer<THelpWindow>& window = OpenWindow();
  if (window.isNull() || window->Manual().Directory() != manual.Directory()) {
    if (!window.isNull()) window->close();
    window = new THelpWindow(std::move(manual), QApplication::activeWindow());
  }
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

bool OpenHelpDocument() { return OpenHelpDocument(ManualPlaces()); }

}  // namespace morvell
