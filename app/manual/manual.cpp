/*
 * Loads a manual folder into a list of chapters held in memory and answers lookups over it: by
 * file name, by text, and for image references whose files are absent. Load should run first,
 * since the other methods read only the chapters_ list it fills.
 */
#include "manual/manual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace morvell {

namespace {

QString ChapterTitle(const QString& markdown, const QString& fileName) {
  // Matches the first line that is "#" followed by whitespace: "# Setup" gives "Setup", while "##
  // Setup" does not match.
  static const QRegularExpression heading(QStringLiteral("^#\\s+(.+)$"), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = heading.match(markdown);
  return match.hasMatch() ? match.captured(1).trimmed() : fileName;
}

}  // namespace

bool TManual::Load(const QString& directory) {
  directory_ = directory;
  chapters_.clear();
  const QDir dir(directory);
  // Only names beginning with a digit, sorted as text, so "10-a.md" comes before "2-b.md".
  QStringList names = dir.entryList({QStringLiteral("[0-9]*.md")}, QDir::Files, QDir::Name);
  if (dir.exists(QStringLiteral("README.md"))) names.prepend(QStringLiteral("README.md"));
  for (const QString& name : names) {
    QFile file(dir.filePath(name));
    // An unreadable file is skipped without notice.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    chapters_.append({name, ChapterTitle(text, name), text});
  }
  return !chapters_.isEmpty();
}

int TManual::IndexOf(const QString& fileName) const {
  for (int i = 0; i < chapters_.size(); ++i) {
    if (chapters_[i].fileName == fileName) return i;
  }
  return -1;
}

QList<int> TManual::ChaptersContaining(const QString& text) const {
  QList<int> found;
  const QString wanted = text.trimmed();
  for (int i = 0; i < chapters_.size(); ++i) {
    // An empty or all-space text matches every chapter.
    if (wanted.isEmpty() || chapters_[i].markdown.contains(wanted, Qt::CaseInsensitive)) found.append(i);
  }
  return found;
}

QStringList TManual::MissingImages() const {
  static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
  QStringList missing;
  const QDir dir(directory_);
  for (const TManualChapter& chapter : chapters_) {
    for (auto it = image.globalMatch(chapter.markdown); it.hasNext();) {
      const QString path = it.next().captured(1);
      if (!QFileInfo::exists(dir.filePath(path))) missing.append(chapter.fileName + QStringLiteral(": ") + path);
    }
  }
  return missing;
}

}  // namespace morvell
