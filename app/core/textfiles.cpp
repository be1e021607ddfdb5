/*
 * Reads a whole file and decodes it as UTF-8 or Windows-1251. Writes text as UTF-8 through
 * QSaveFile, which replaces the target only on commit.
 */
#include "core/textfiles.h"

#include "core/textencoding.h"

#include <QFile>
#include <QSaveFile>

namespace morvell {

std::optional<QString> ReadTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return DecodeTextFile(bytes);
}

bool WriteTextFile(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  // A short write cancels the save, so the old file stays as it was.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace morvell
