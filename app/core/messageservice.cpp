/*
 * Routes every dialog request to one installed TMessageService and runs it on the main thread.
 * Messages() picks the service that is installed, otherwise the one the registered default
 * function returns, otherwise a quiet scripted one. The public methods each wrap a protected Do…
 * method. Requests that need an answer go through CallOnMainThread. Activity and bad-input signals
 * are posted, and a posted call is skipped when its service has been destroyed, as shown by the
 * shared alive flag.
 */
#include "core/messageservice.h"

#include "core/mainthread.h"
#include "core/scriptedmessageservice.h"

#include <atomic>

namespace morvell {

namespace {

// Kept atomic so that any thread can swap or read the service; the pointer is not owned.
std::atomic<TMessageService*> installed{nullptr};
std::atomic<TMessageService& (*)()> fallback{nullptr};

// A program without the shared dialogs (a logic test) shows nothing.
TMessageService& QuietMessages() {
  // A function-local static, built on first use only when neither an installed nor a default
  // service exists.
  static TScriptedMessageService quiet;
  return quiet;
}

}  // namespace

// Counts code points, not UTF-16 units: a valid surrogate pair advances `end` by 2 but counts as
// one character, and a lone surrogate counts as one. For example, 300 letters are cut to 255,
// while 255 emoji (510 units) are kept whole.
QString CutMessageText(const QString& text) {
  qsizetype end = 0;
  int characters = 0;
  while (end < text.size() && characters < kMessageTextLimit) {
    end += (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) ? 2 : 1;
    ++characters;
  }
  return text.left(end);
}

// Chosen in order: the installed service, then the default function's service, then the quiet one.
// Setting null therefore falls back rather than failing.
TMessageService& Messages() {
  TMessageService* service = installed.load();
  if (service != nullptr) return *service;
  TMessageService& (*const standard)() = fallback.load();
  return standard != nullptr ? standard() : QuietMessages();
}

// exchange hands back the previous service atomically, which lets TMessageServiceScope restore it.
TMessageService* SetMessageService(TMessageService* service) { return installed.exchange(service); }

void SetDefaultMessageService(TMessageService& (*service)()) { fallback.store(service); }

// Posted lambdas hold their own copy of the shared flag, so they see false here and skip the call
// on a destroyed object.
TMessageService::~TMessageService() { *alive_ = false; }

// The text is cut before crossing threads. The result comes from the kind, not from DoShowMessage.
bool TMessageService::ShowMessage(TMessageKind kind, const QString& text) {
  const QString shown = CutMessageText(text);
  // Captures by reference, which relies on CallOnMainThread running the lambda before it returns.
  CallOnMainThread([&] { DoShowMessage(kind, shown); });
  // The result lets a caller pass the message on as its own result.
  return kind == TMessageKind::Information;
}

bool TMessageService::Confirm(const QString& question, const QString& caption) {
  return CallOnMainThread([&] { return DoConfirm(question, caption); });
}

TBoxAnswer TMessageService::SystemBox(const QString& caption, const QString& text, TBoxButtons buttons,
                                      TBoxIcon icon) {
  return CallOnMainThread([&] { return DoSystemBox(caption, text, buttons, icon); });
}

void TMessageService::ShowException(const QString& text) {
  CallOnMainThread([&] { DoShowException(text); });
}

std::optional<QString> TMessageService::AskText(const TTextQuestion& question) {
  return CallOnMainThread([&] { return DoAskText(question); });
}

QString TMessageService::AskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix) {
  return CallOnMainThread([&] { return DoAskSaveFileName(title, filter, defaultSuffix); });
}

QString TMessageService::AskOpenFileName(const QString& title, const QString& filter) {
  return CallOnMainThread([&] { return DoAskOpenFileName(title, filter); });
}

bool TMessageService::AskPrinter(QPrinter& printer) {
  return CallOnMainThread([&] { return DoAskPrinter(printer); });
}

void TMessageService::ShowActivity(const QString& text) {
  // Posting does not wait, so the text is copied into the lambda and `this` is used only while
  // *alive is still true.
  PostToMainThread([this, alive = alive_, text] {
    if (*alive) DoShowActivity(text);
  });
}

void TMessageService::HideActivity() {
  PostToMainThread([this, alive = alive_] {
    if (*alive) DoHideActivity();
  });
}

void TMessageService::SignalBadInput() {
  PostToMainThread([this, alive = alive_] {
    if (*alive) DoSignalBadInput();
  });
}

bool TMessageService::OpenExternal(const QUrl& url) {
  return CallOnMainThread([&] { return DoOpenExternal(url); });
}

void TMessageService::ShowAbout() {
  CallOnMainThread([&] { DoShowAbout(); });
}

}  // namespace morvell
