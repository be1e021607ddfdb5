/*
 * Finds the help PDF beside the executable, else in the current directory, and asks the message
 * service to open it.
 */
#include "core/helpdocument.h"

#include "core/messageservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace morvell {

QString HelpDocumentPath() {
  const QString name = QStringLiteral("morvell.pdf");
  QStringList places;
  // The application directory is only known once an application object exists. Without one, only
  // the current directory is searched.
  if (QCoreApplication::instance() != nullptr) places << QCoreApplication::applicationDirPath();
  places << QDir::currentPath();
  for (const QString& dir : places) {
    const QFileInfo file(QDir(dir).filePath(name));
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

bool OpenHelpDocument() {
  const QString path = HelpDocumentPath();
  // When no file is found, OpenExternal is never called.
  return !path.isEmpty() && Messages().OpenExternal(QUrl::fromLocalFile(path));
}

}  // namespace morvell
