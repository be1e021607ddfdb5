/*
 * Lists the folders that may hold the manual and picks the first of them that contains README.md.
 */
#include "manual/manuallocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace morvell {

QStringList ManualPlaces() {
  QStringList places;
  // Without an application object the program's folder is unknown, so the list stays empty.
  if (QCoreApplication::instance() != nullptr) {
    places << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/morvell/manual"));
  }
  return places;
}

QString FindManualDirectory(const QStringList& places) {
  for (const QString& place : places) {
    if (QFileInfo(QDir(place).filePath(QStringLiteral("README.md"))).isFile()) return QDir(place).absolutePath();
  }
  return {};
}

}  // namespace morvell
