// The message service on real windows: the message window, the
// confirmation box, the system's boxes and dialogs.
#pragma once

#include "core/messageservice.h"

#include <QPointer>

#include <functional>

#include <QLabel>

namespace morvell {

class TWidgetMessageService : public TMessageService {
 public:
  using TextQuestionHandler = std::function<std::optional<QString>(const TTextQuestion&)>;

  // The main window hands over its activity label and the first panel of its
  // status bar (the hint panel, where refused input is signalled).
  void SetActivityLabel(QLabel* label) { activityLabel_ = label; }
  void SetHintPanel(QLabel* panel) { hintPanel_ = panel; }
  // The number dialog answers the text questions once it exists; until then
  // a plain input dialog does.
  void SetTextQuestionHandler(TextQuestionHandler handler) { textQuestion_ = std::move(handler); }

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
  QPointer<QLabel> activityLabel_;
  QPointer<QLabel> hintPanel_;
  TextQuestionHandler textQuestion_;
  bool badInputShown_ = false;
  QString hintBeforeBadInput_;
};

// The widget service of the program (the one Messages() gives when no other
// is installed).
TWidgetMessageService& WidgetMessages();

}  // namespace morvell
