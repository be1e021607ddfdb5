#include "ui/widgetmessageservice.h"

#include "core/windowregistry.h"
#include "ui/fmmvideomessage.h"
#include "ui/fmmyesno.h"
#include "ui/videokvabout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <memory>

// Named by the build (CMakeLists.txt) so that every program linking the
// shared dialogs keeps this unit and with it the default service below.
extern "C" const int morvell_widget_messages_anchor = 0;

namespace morvell {

namespace {

constexpr int kBadInputPauseMs = 500;

// The kept instance of a window, or a temporary one while it is not created
// or already showing a message (a second message must not take the first
// one's place: each is shown, one after the other).
template <class T>
class KeptOrTemporary {
 public:
  explicit KeptOrTemporary(const QString& className) : window_(Windows().Find<T>(className)) {
    if (window_ == nullptr || window_->isVisible()) {
      temporary_ = std::make_unique<T>(Windows().MainWindow());
      window_ = temporary_.get();
    }
  }
  T* operator->() const { return window_; }

 private:
  T* window_;
  std::unique_ptr<T> temporary_;
};

void SetPanel(QLabel* panel, const QString& text, const char* colour) {
  panel->setText(text);
  panel->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(colour)));
}

}  // namespace

TWidgetMessageService& WidgetMessages() {
  static TWidgetMessageService service;
  return service;
}

namespace {

TMessageService& DefaultWidgetMessages() { return WidgetMessages(); }

// The widget service is the default of Messages() wherever the shared dialogs
// are linked: this runs before main, and only the function is handed over
// (the service itself is made at its first use, once the application exists).
[[maybe_unused]] const bool kDefaultInstalled = (SetDefaultMessageService(&DefaultWidgetMessages), true);

}  // namespace

bool TWidgetMessageService::DoShowMessage(TMessageKind kind, const QString& text) {
  KeptOrTemporary<TVideoMessage> window(QStringLiteral("TVideoMessage"));
  window->Execute(kind, text);
  return kind == TMessageKind::Information;
}

bool TWidgetMessageService::DoConfirm(const QString& question, const QString& caption) {
  KeptOrTemporary<TYesNo> box(QStringLiteral("TYesNo"));
  return box->Ask(question, caption);
}

TBoxAnswer TWidgetMessageService::DoSystemBox(const QString& caption, const QString& text, TBoxButtons buttons,
                                              TBoxIcon icon) {
  QMessageBox box(Windows().MainWindow());
  box.setWindowTitle(caption);
  box.setText(text);
  switch (icon) {
    case TBoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case TBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case TBoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TBoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
  }
  switch (buttons) {
    case TBoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case TBoxButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case TBoxButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return TBoxAnswer::Ok;
    case QMessageBox::Yes: return TBoxAnswer::Yes;
    case QMessageBox::No: return TBoxAnswer::No;
    default: return buttons == TBoxButtons::YesNo ? TBoxAnswer::No : TBoxAnswer::Cancel;
  }
}

void TWidgetMessageService::DoShowException(const QString& text) {
  QMessageBox::critical(Windows().MainWindow(), QCoreApplication::applicationName(), text);
}

std::optional<QString> TWidgetMessageService::DoAskText(const TTextQuestion& question) {
  if (textQuestion_) return textQuestion_(question);
  bool ok = false;
  const QString text =
      QInputDialog::getText(Windows().MainWindow(), question.caption, question.label,
                            question.password ? QLineEdit::Password : QLineEdit::Normal, question.initialText, &ok);
  if (!ok) return std::nullopt;
  return text;
}

QString TWidgetMessageService::DoAskSaveFileName(const QString& title, const QString& filter,
                                                 const QString& defaultSuffix) {
  QFileDialog dialog(Windows().MainWindow(), title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString TWidgetMessageService::DoAskOpenFileName(const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(Windows().MainWindow(), title, QString(), filter);
}

bool TWidgetMessageService::DoAskPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, Windows().MainWindow());
  return dialog.exec() == QDialog::Accepted;
}

void TWidgetMessageService::DoShowActivity(const QString& text) {
  if (activityLabel_.isNull()) return;
  activityLabel_->setText(text);
  activityLabel_->setVisible(true);
  activityLabel_->repaint();
}

void TWidgetMessageService::DoHideActivity() {
  if (!activityLabel_.isNull()) activityLabel_->setVisible(false);
}

void TWidgetMessageService::DoSignalBadInput() {
  QApplication::beep();
  if (hintPanel_.isNull()) return;
  // A second refusal while the first is shown keeps the text to put back.
  if (!badInputShown_) hintBeforeBadInput_ = hintPanel_->text();
  badInputShown_ = true;
  SetPanel(hintPanel_, QStringLiteral("Неверный ввод"), "red");
  // The signal goes away by itself; typing goes on meanwhile.
  QTimer::singleShot(kBadInputPauseMs, hintPanel_.data(), [this] {
    if (!badInputShown_ || hintPanel_.isNull()) return;
    badInputShown_ = false;
    SetPanel(hintPanel_, hintBeforeBadInput_, "navy");
  });
}

bool TWidgetMessageService::DoOpenExternal(const QUrl& url) { return QDesktopServices::openUrl(url); }

void TWidgetMessageService::DoShowAbout() {
  QString hintBefore;
  if (!hintPanel_.isNull()) {
    hintBefore = hintPanel_->text();
    hintPanel_->setText(QStringLiteral("Щелкните мышкой для продолжения"));
  }
  {
    TVideoKV_About box(Windows().MainWindow());
    box.exec();
  }
  if (!hintPanel_.isNull()) hintPanel_->setText(hintBefore);
}

}  // namespace morvell
