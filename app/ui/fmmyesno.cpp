/*
 * Builds a fixed yes/no dialog whose answer is stored in `answer_` before the dialog is accepted
 * or rejected. `Ask` resets the answer, sets the question and caption and runs the dialog modally,
 * then returns the stored answer. The buttons and the Return, Enter and Esc keys all go through
 * `AnswerAndClose`. A close that bypasses it leaves the reset value false.
 */
#include "ui/fmmyesno.h"

#include "ui/placement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace morvell {

TYesNo::TYesNo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      labelWarning_(new QLabel(this)),
      buttonYes_(new QPushButton(QStringLiteral("Да"), this)),
      buttonNo_(new QPushButton(QStringLiteral("Нет"), this)) {
  setObjectName(QStringLiteral("TYesNo"));
  setModal(true);
  setFixedSize(207, 77);

  labelWarning_->setObjectName(QStringLiteral("LabelWarning"));
  labelWarning_->setGeometry(8, 8, 191, 30);
  labelWarning_->setAlignment(Qt::AlignCenter);
  // Word wrap lets a longer question take two lines within the label's 30 pixel height.
  labelWarning_->setWordWrap(true);

  buttonYes_->setObjectName(QStringLiteral("ButtonYes"));
  buttonYes_->setGeometry(20, 44, 75, 25);
  buttonNo_->setObjectName(QStringLiteral("ButtonNo"));
  buttonNo_->setGeometry(112, 44, 75, 25);
  // Enter is handled by the box itself: it always means yes.
  for (QPushButton* button : {buttonYes_, buttonNo_}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(buttonYes_, &QPushButton::clicked, this, [this] { AnswerAndClose(true); });
  connect(buttonNo_, &QPushButton::clicked, this, [this] { AnswerAndClose(false); });

  KeepPlaced(this, TPlacement::Centred);
}

bool TYesNo::Ask(const QString& question, const QString& caption) {
  // The reset makes a close through the title bar, which never reaches `AnswerAndClose`, come back
  // as no.
  answer_ = false;
  labelWarning_->setText(question);
  setWindowTitle(caption);
  // Focus starts on yes, matching the Enter key's meaning.
  buttonYes_->setFocus();
  exec();
  return answer_;
}

void TYesNo::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter arrives with `KeypadModifier`, so it is accepted alongside the plain key. Any
  // other modifier, such as Ctrl+Enter, falls through to `QDialog`.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      AnswerAndClose(true);
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      AnswerAndClose(false);
      return;
    }
  }
  // Every other key gets the dialog's default handling.
  QDialog::keyPressEvent(event);
}

void TYesNo::AnswerAndClose(bool yes) {
  // The answer is stored before `accept` or `reject` ends `exec`, so `Ask` reads the new value.
  answer_ = yes;
  if (yes) {
    accept();
  } else {
    reject();
  }
}

}  // namespace morvell
