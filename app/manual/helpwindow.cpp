/*
 * Builds the help window around a loaded manual and keeps the chapter list, search field and text
 * browser in step. ShowChapter is the single place that changes the shown chapter: it records
 * current_, renders the Markdown, selects the list row and repeats any search in the new text.
 * Search filters the list and may switch chapter, FindNext steps through matches, and FollowLink
 * handles every clicked link.
 */
#include "manual/helpwindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace morvell {

THelpWindow::THelpWindow(TManual manual, QWidget* parent) : QWidget(parent, Qt::Window), manual_(std::move(manual)) {
  setObjectName(QStringLiteral("THelpWindow"));
  setWindowTitle(QStringLiteral("Morvell — руководство пользователя"));
  // The window frees itself when closed, so a caller must not keep using its pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1000, 700);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("HelpSearch"));
  search_->setPlaceholderText(QStringLiteral("Поиск"));
  search_->setClearButtonEnabled(true);
  contents_ = new QListWidget(this);
  contents_->setObjectName(QStringLiteral("HelpContents"));
  for (const TManualChapter& chapter : manual_.Chapters()) contents_->addItem(chapter.title);
  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("HelpText"));
  // The browser follows no links itself; anchorClicked goes to FollowLink instead.
  text_->setOpenLinks(false);
  text_->setSearchPaths({manual_.Directory()});

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(search_);
  leftLayout->addWidget(contents_);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(text_);
  splitter->setStretchFactor(1, 3);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(splitter);

  connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
    // ShowChapter sets current_ before setCurrentRow, so the signal that call emits is ignored
    // here rather than rendering the chapter twice; row -1 means no selection.
    if (row >= 0 && row != current_) ShowChapter(row);
  });
  connect(search_, &QLineEdit::textChanged, this, &THelpWindow::Search);
  connect(search_, &QLineEdit::returnPressed, this, &THelpWindow::FindNext);
  connect(text_, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);
  if (!manual_.Chapters().isEmpty()) ShowChapter(0);
}

void THelpWindow::ShowChapter(int index) {
  if (index < 0 || index >= manual_.Chapters().size()) return;
  current_ = index;
  // The base URL is set before the Markdown so that relative image paths resolve inside the
  // manual's folder.
  text_->document()->setBaseUrl(QUrl::fromLocalFile(manual_.Directory() + QLatin1Char('/')));
  text_->setMarkdown(manual_.Chapters()[index].markdown);
  contents_->setCurrentRow(index);
  if (!search_->text().trimmed().isEmpty()) FindNext();
}

// Only the chapters holding the text stay in the list; the first of them is
// shown when the current one does not hold it.
void THelpWindow::Search(const QString& text) {
  const QList<int> found = manual_.ChaptersContaining(text);
  // An empty text finds every chapter, so clearing the field shows every row again.
  for (int i = 0; i < contents_->count(); ++i) contents_->item(i)->setHidden(!found.contains(i));
  // With no match every row is hidden, but the current chapter stays shown.
  if (found.isEmpty()) return;
  if (!found.contains(current_)) {
    ShowChapter(found.first());
  } else {
    // Starting from the top makes FindNext select the first occurrence in this chapter.
    text_->moveCursor(QTextCursor::Start);
    FindNext();
  }
}

// The next place of the text in the chapter, from the top again at its end.
void THelpWindow::FindNext() {
  const QString wanted = search_->text().trimmed();
  if (wanted.isEmpty()) return;
  // find searches forward from the cursor; when the text is absent altogether, the second call
  // also fails and nothing is selected.
  if (!text_->find(wanted)) {
    text_->moveCursor(QTextCursor::Start);
    text_->find(wanted);
  }
}

void THelpWindow::FollowLink(const QUrl& url) {
  if (url.isRelative() || url.isLocalFile()) {
    // For "05-x.md#part" the name is "05-x.md"; for a bare "#part" it is empty.
    const QString name = QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).fileName();
    const int index = manual_.IndexOf(name);
    if (index >= 0) {
      ShowChapter(index);
      if (url.hasFragment()) text_->scrollToAnchor(url.fragment());
      return;
    }
    // A relative link to a file that is not a chapter does nothing.
    if (name.isEmpty() && url.hasFragment()) text_->scrollToAnchor(url.fragment());
    return;
  }
  // Any other scheme, such as http, goes to the desktop's handler.
  QDesktopServices::openUrl(url);
}

}  // namespace morvell
