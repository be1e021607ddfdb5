/*
 * Builds a fixed one-line message dialog with an OK button that accepts it. `Prepare` looks up the
 * caption, hint and band colour for the message kind through `LookOf` and shows the text after
 * `CutMessageText`. `Execute` prepares, moves focus to OK and runs the dialog modally. `Text`
 * reads back what the label shows, so it returns the cut text rather than the original.
 */
#include "ui/fmmvideomessage.h"

#include "ui/placement.h"

#include <QLabel>
#include <QPushButton>

namespace morvell {

namespace {

struct KindLook {
  QString caption;
  QString hint;
  const char* background;
};

// Every kind other than `Error` gets the information look.
KindLook LookOf(TMessageKind kind) {
  if (kind == TMessageKind::Error) {
    return {QStringLiteral("Ошибка"), QStringLiteral("Собщение об ошибке"), "#ff0000"};
  }
  return {QStringLiteral("Сообщение"), QStringLiteral("Собщение о завершении операции"), "#000080"};
}

}  // namespace

TVideoMessage::TVideoMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labelMessage_(new QLabel(this)),
      vmOK_(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("TVideoMessage"));
  setModal(true);
  // 620×27 fits the label (x 4 to 554) and the button (x 560 to 616) side by side.
  setFixedSize(620, 27);

  labelMessage_->setObjectName(QStringLiteral("LabelMessage"));
  labelMessage_->setGeometry(4, 4, 550, 19);
  labelMessage_->setAlignment(Qt::AlignCenter);
  // Auto-fill is required for the style sheet's background colour to paint the band.
  labelMessage_->setAutoFillBackground(true);

  vmOK_->setObjectName(QStringLiteral("vmOK"));
  vmOK_->setGeometry(560, 2, 56, 23);
  vmOK_->setToolTip(QStringLiteral("Выполнить операцию"));
  // As the default button, OK also takes Enter while the dialog is open.
  vmOK_->setDefault(true);
  connect(vmOK_, &QPushButton::clicked, this, &QDialog::accept);

  // Placed over the main window on every activation.
  KeepPlaced(this, TPlacement::Standard);
}

void TVideoMessage::Prepare(TMessageKind kind, const QString& text) {
  const KindLook look = LookOf(kind);
  setWindowTitle(look.caption);
  setToolTip(look.hint);
  labelMessage_->setToolTip(look.hint);
  labelMessage_->setStyleSheet(
      QStringLiteral("QLabel { background-color: %1; color: white; font-weight: bold; }").arg(look.background));
  // The label holds only the cut text; the full text is not kept anywhere.
  labelMessage_->setText(CutMessageText(text));
}

void TVideoMessage::Execute(TMessageKind kind, const QString& text) {
  Prepare(kind, text);
  vmOK_->setFocus();
  exec();
}

QString TVideoMessage::Text() const { return labelMessage_->text(); }

}  // namespace morvell
