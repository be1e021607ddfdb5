// The user's manual: the Markdown chapters of a manual folder, in order.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace morvell {

struct TManualChapter {
  QString fileName;  // "03-glavnoe-okno.md"
  QString title;     // its first "# " heading, else the file name
  QString markdown;
};

class TManual {
 public:
  // Reads README.md (the title page) and then every "NN-*.md" in name
  // order; false when the folder holds no chapter.
  bool Load(const QString& directory);

  const QString& Directory() const { return directory_; }
  const QList<TManualChapter>& Chapters() const { return chapters_; }
  // The chapter of a file name, -1 when there is none.
  int IndexOf(const QString& fileName) const;
  // The chapters whose text holds `text` (case-insensitive), in order; all
  // of them for an empty text.
  QList<int> ChaptersContaining(const QString& text) const;
  // The image files the chapters refer to that are not in the folder.
  QStringList MissingImages() const;

 private:
  QString directory_;
  QList<TManualChapter> chapters_;
};

}  // namespace morvell
