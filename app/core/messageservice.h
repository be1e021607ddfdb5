// The message service: every message, question, system box, file dialog,
// activity text and shell request of the program goes through it. Windows
// call Messages(); tests install a TScriptedMessageService instead of the
// default one. Every call may come from any thread: it is carried out on the
// main thread (a worker waits for the answer; activity texts are posted).
#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QPrinter;

namespace morvell {

enum class TMessageKind { Error, Information };

// Buttons and answers of a system message box.
enum class TBoxButtons { Ok, OkCancel, YesNo };
enum class TBoxIcon { None, Information, Warning, Error };
enum class TBoxAnswer { Ok, Cancel, Yes, No };

// A number or text question (the number dialog and its uses).
struct TTextQuestion {
  QString caption;
  QString label;
  QString initialText;
  int inputKind = 0;      // see CheckInput
  bool password = false;  // typed characters shown as '*'
};

class TMessageService {
 public:
  TMessageService() = default;
  virtual ~TMessageService();
  TMessageService(const TMessageService&) = delete;
  TMessageService& operator=(const TMessageService&) = delete;

  // The message window: error messages return false, information true.
  bool ShowMessage(TMessageKind kind, const QString& text);
  bool ShowError(const QString& text) { return ShowMessage(TMessageKind::Error, text); }
  bool ShowInfo(const QString& text) { return ShowMessage(TMessageKind::Information, text); }

  // The confirmation box; true for yes.
  bool Confirm(const QString& question, const QString& caption);

  // The system's standard message box.
  TBoxAnswer SystemBox(const QString& caption, const QString& text, TBoxButtons buttons, TBoxIcon icon);

  // The standard dialog for an exception that ended the program.
  void ShowException(const QString& text);

  // A typed answer, or nothing when cancelled.
  std::optional<QString> AskText(const TTextQuestion& question);

  // File dialogs; an empty text when cancelled. `defaultSuffix` is added to
  // a chosen name without one.
  QString AskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix);
  QString AskOpenFileName(const QString& title, const QString& filter);

  // The print dialog; false when cancelled.
  bool AskPrinter(QPrinter& printer);

  // The main window's activity label.
  void ShowActivity(const QString& text);
  void HideActivity();

  // Refused typed input: the red "bad input" signal of the status bar.
  void SignalBadInput();

  // A document, web page or mail address through the desktop's handler.
  bool OpenExternal(const QUrl& url);

  // The about box.
  void ShowAbout();

 protected:
  virtual bool DoShowMessage(TMessageKind kind, const QString& text) = 0;
  virtual bool DoConfirm(const QString& question, const QString& caption) = 0;
  virtual TBoxAnswer DoSystemBox(const QString& caption, const QString& text, TBoxButtons buttons,
                                 TBoxIcon icon) = 0;
  virtual void DoShowException(const QString& text) = 0;
  virtual std::optional<QString> DoAskText(const TTextQuestion& question) = 0;
  virtual QString DoAskSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix) = 0;
  virtual QString DoAskOpenFileName(const QString& title, const QString& filter) = 0;
  virtual bool DoAskPrinter(QPrinter& printer) = 0;
  virtual void DoShowActivity(const QString& text) = 0;
  virtual void DoHideActivity() = 0;
  virtual void DoSignalBadInput() = 0;
  virtual bool DoOpenExternal(const QUrl& url) = 0;
  virtual void DoShowAbout() = 0;

 private:
  // Posted calls that arrive after the service is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The message window shows at most this many characters.
inline constexpr int kMessageTextLimit = 255;

// The first 255 characters of `text` (characters, not bytes or UTF-16
// units: a surrogate pair is never split).
QString CutMessageText(const QString& text);

// The service in use. Until one is installed, the default one (below).
TMessageService& Messages();

// Installs `service` (not owned) and gives back the one it replaces; null
// goes back to the default service.
TMessageService* SetMessageService(TMessageService* service);

// The default service, handed out by `service` at each use: the widget
// service of the shared dialogs installs itself here in every program that
// links them. Without one, a quiet service that shows nothing and answers no.
void SetDefaultMessageService(TMessageService& (*service)());

// Installs a service for the lifetime of a scope (tests).
class TMessageServiceScope {
 public:
  explicit TMessageServiceScope(TMessageService& service) : previous_(SetMessageService(&service)) {}
  ~TMessageServiceScope() { SetMessageService(previous_); }
  TMessageServiceScope(const TMessageServiceScope&) = delete;
  TMessageServiceScope& operator=(const TMessageServiceScope&) = delete;

 private:
  TMessageService* previous_;
};

}  // namespace morvell
