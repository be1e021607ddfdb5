#include "core/statefolder.h"

#include <QDir>

namespace morvell {

QString StateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // As the freedesktop base directories have it: a relative path is invalid and ignored.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  return QDir::cleanPath(base + QStringLiteral("/morvell"));
}

QString StateFilePath(const QString& name) {
  const QString folder = StateFolder();
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + name;
}

}  // namespace morvell
