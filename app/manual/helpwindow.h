// The help window: the manual's chapters on the left (filtered by the search
// field), the chosen chapter rendered from its Markdown with its pictures.
#pragma once

#include "manual/manual.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

namespace morvell {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(TManual manual, QWidget* parent = nullptr);

  const TManual& Manual() const { return manual_; }
  void ShowChapter(int index);
  int CurrentChapter() const { return current_; }

 private:
  void Search(const QString& text);
  void FindNext();
  void FollowLink(const QUrl& url);

  TManual manual_;
  int current_ = -1;
  QListWidget* contents_;
  QLineEdit* search_;
  QTextBrowser* text_;
};

}  // namespace morvell
