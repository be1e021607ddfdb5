// The message service for tests: records everything that would be shown and
// answers questions from a queue. An empty queue answers no / cancel.
#pragma once

#include "core/messageservice.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QVariant>

#include <deque>
#include <vector>

namespace morvell {

enum class TShownKind {
  Error,
  Information,
  Confirm,
  SystemBox,
  Exception,
  AskText,
  SaveFile,
  OpenFile,
  Print,
  Activity,
  ActivityHidden,
  BadInput,
  OpenExternal,
  About,
};

struct TShown {
  TShownKind kind;
  QString caption;  // caption, title or question label
  QString text;     // text shown, question, or url
  QThread* thread;  // where it was carried out
};

class TScriptedMessageService : public TMessageService {
 public:
  // Answers, used in order by the questions: a bool for Confirm, a
  // TBoxAnswer for SystemBox, a QString for AskText (a null QVariant
  // cancels), a file name for the file dialogs (empty cancels), and for
  // AskPrinter the path of the PDF file the printer writes (empty cancels).
  void Answer(const QVariant& answer);
  void AnswerBox(TBoxAnswer answer) { Answer(QVariant::fromValue(static_cast<int>(answer))); }

  std::vector<TShown> Shown() const;
  // Texts of the error and information messages, in order.
  QStringList MessageTexts() const;
  int Count(TShownKind kind) const;
  void Clear();
  // Answers not used yet.
  int PendingAnswers() const;

 protected:
  bool DoShowMessage(TMessageKind kind, const QString& text) override;
  bool DoConfirm(const QString& question, const QString& caption) override;
  TBoxAnswer DoSystemBox(const QString& caption, const QString& text, TBoxButtons buttons, TBoxIcon icon) override;
  void DoShowException(const QString& text) override;
  std::optional<QString> DoAskText(const TTextQuestion& question) override;
  QString DoAskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix) override;
  QString DoAskOpenFileName(const QString& title, const QString& filter) override;
  bool DoAskPrinter(QPrinter& printer) override;
  void DoShowActivity(const QString& text) override;
  void DoHideActivity() override;
  void DoSignalBadInput() override;
  bool DoOpenExternal(const QUrl& url) override;
  void DoShowAbout() override;

 private:
  void Record(TShownKind kind, const QString& caption, const QString& text);
  QVariant NextAnswer();

  mutable QMutex mutex_;
  std::vector<TShown> shown_;
  std::deque<QVariant> answers_;
};

}  // namespace morvell
