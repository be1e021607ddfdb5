/*
 * Implements the test message service: each Do… override records what would have been shown in
 * shown_, together with the calling thread. Questions take their reply from the front of answers_,
 * which a test fills beforehand with Answer or AnswerBox. One mutex guards both containers, so
 * recording and answering may run on any thread while a test reads Shown, MessageTexts or Count.
 * An empty queue yields an invalid QVariant, which each question turns into its refusing result:
 * false, an empty name, nullopt or the box's least committing button.
 */
#include "core/scriptedmessageservice.h"

#include <QPrinter>

namespace morvell {

void TScriptedMessageService::Answer(const QVariant& answer) {
  QMutexLocker lock(&mutex_);
  answers_.push_back(answer);
}

std::vector<TShown> TScriptedMessageService::Shown() const {
  QMutexLocker lock(&mutex_);
  return shown_;
}

QStringList TScriptedMessageService::MessageTexts() const {
  QMutexLocker lock(&mutex_);
  QStringList texts;
  for (const TShown& entry : shown_) {
    // Only Error and Information entries count as messages; confirmations, boxes, exceptions and
    // dialogs are left out.
    if (entry.kind == TShownKind::Error || entry.kind == TShownKind::Information) texts << entry.text;
  }
  return texts;
}

int TScriptedMessageService::Count(TShownKind kind) const {
  QMutexLocker lock(&mutex_);
  int count = 0;
  for (const TShown& entry : shown_) count += entry.kind == kind ? 1 : 0;
  return count;
}

void TScriptedMessageService::Clear() {
  QMutexLocker lock(&mutex_);
  shown_.clear();
  answers_.clear();
}

int TScriptedMessageService::PendingAnswers() const {
  QMutexLocker lock(&mutex_);
  return static_cast<int>(answers_.size());
}

void TScriptedMessageService::Record(TShownKind kind, const QString& caption, const QString& text) {
  QMutexLocker lock(&mutex_);
  shown_.push_back({kind, caption, text, QThread::currentThread()});
}

QVariant TScriptedMessageService::NextAnswer() {
  QMutexLocker lock(&mutex_);
  // An empty queue gives an invalid QVariant, which each caller reads as no answer instead of
  // failing.
  if (answers_.empty()) return {};
  QVariant answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool TScriptedMessageService::DoShowMessage(TMessageKind kind, const QString& text) {
  Record(kind == TMessageKind::Error ? TShownKind::Error : TShownKind::Information, {}, text);
  return kind == TMessageKind::Information;
}

bool TScriptedMessageService::DoConfirm(const QString& question, const QString& caption) {
  Record(TShownKind::Confirm, caption, question);
  const QVariant answer = NextAnswer();
  // A missing answer confirms nothing; a queued false also gives false.
  return answer.isValid() && answer.toBool();
}

TBoxAnswer TScriptedMessageService::DoSystemBox(const QString& caption, const QString& text, TBoxButtons buttons,
                                                TBoxIcon) {
  Record(TShownKind::SystemBox, caption, text);
  const QVariant answer = NextAnswer();
  // The queued int is cast straight back to TBoxAnswer, matching AnswerBox, which stores the enum
  // as an int.
  if (answer.isValid()) return static_cast<TBoxAnswer>(answer.toInt());
  // Without an answer the least committing button is chosen: No for YesNo, Cancel for OkCancel,
  // and Ok when it is the only button.
  switch (buttons) {
    case TBoxButtons::Ok: return TBoxAnswer::Ok;
    case TBoxButtons::OkCancel: return TBoxAnswer::Cancel;
    case TBoxButtons::YesNo: return TBoxAnswer::No;
  }
  return TBoxAnswer::Cancel;
}

void TScriptedMessageService::DoShowException(const QString& text) { Record(TShownKind::Exception, {}, text); }

std::optional<QString> TScriptedMessageService::DoAskText(const TTextQuestion& question) {
  Record(TShownKind::AskText, question.caption, question.label);
  const QVariant answer = NextAnswer();
  // A queued null QVariant cancels just as an empty queue does; any other value is returned as its
  // string.
  if (!answer.isValid() || answer.isNull()) return std::nullopt;
  return answer.toString();
}

QString TScriptedMessageService::DoAskSaveFileName(const QString& title, const QString&,
                                                   const QString& defaultSuffix) {
  Record(TShownKind::SaveFile, title, defaultSuffix);
  QString name = NextAnswer().toString();
  // The default suffix is added only when the last path part has no dot: a queued "dir.v2/report"
  // with suffix "pdf" becomes "dir.v2/report.pdf", while "out/report.txt" stays as it is.
  if (!name.isEmpty() && !defaultSuffix.isEmpty() && !name.section(QLatin1Char('/'), -1).contains(QLatin1Char('.'))) {
    name += QLatin1Char('.') + defaultSuffix;
  }
  return name;
}

QString TScriptedMessageService::DoAskOpenFileName(const QString& title, const QString& filter) {
  Record(TShownKind::OpenFile, title, filter);
  return NextAnswer().toString();
}

bool TScriptedMessageService::DoAskPrinter(QPrinter& printer) {
  // The answer is taken before recording, so the Print entry carries the chosen PDF path; an empty
  // path means the dialog was cancelled and the printer is left unchanged.
  const QString path = NextAnswer().toString();
  Record(TShownKind::Print, {}, path);
  if (path.isEmpty()) return false;
  // The printer then writes a PDF file at that path instead of reaching a device.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  return true;
}

void TScriptedMessageService::DoShowActivity(const QString& text) { Record(TShownKind::Activity, {}, text); }
void TScriptedMessageService::DoHideActivity() { Record(TShownKind::ActivityHidden, {}, {}); }
void TScriptedMessageService::DoSignalBadInput() { Record(TShownKind::BadInput, {}, {}); }

bool TScriptedMessageService::DoOpenExternal(const QUrl& url) {
  Record(TShownKind::OpenExternal, {}, url.toString());
  // Opening a link is always reported as done.
  return true;
}

void TScriptedMessageService::DoShowAbout() { Record(TShownKind::About, {}, {}); }

}  // namespace morvell
