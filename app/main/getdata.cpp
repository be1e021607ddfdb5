/*
 * Builds one modal input dialog that callers reuse for question after question. The constructor
 * wires "Выполнить", Enter and "Выход" to accept and reject, and checks every user edit against
 * the current input kind. Ask loads the question's caption, label, echo mode and initial text into
 * the dialog and runs it modally. It then restores the field's earlier text and returns the typed
 * text, or nothing on cancel.
 */
#include "main/getdata.h"

#include "core/inputcheck.h"
#include "main/maintexts.h"
#include "ui/placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvell {

TGetData::TGetData(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TGetData"));
  setModal(true);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("LabelInData"));
  inData_ = new QLineEdit(this);
  inData_->setObjectName(QStringLiteral("InData"));
  auto* execute = new QPushButton(QString::fromUtf8(maintexts::kGetDataExecute), this);
  execute->setObjectName(QStringLiteral("ButtonExecute"));
  execute->setDefault(true);
  auto* exit = new QPushButton(QString::fromUtf8(maintexts::kGetDataExit), this);
  exit->setObjectName(QStringLiteral("ButtonExit"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(execute);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(inData_);
  layout->addLayout(buttons);
  connect(execute, &QPushButton::clicked, this, &QDialog::accept);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  // Pressing Enter in the field accepts as well, so an answer can be returned without clicking a
  // button.
  connect(inData_, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(inData_, &QLineEdit::textEdited, this, &TGetData::InDataEdited);
  KeepPlaced(this, TPlacement::Centred);
}

void TGetData::InDataEdited(const QString& text) {
  // An empty field is never checked, so erasing text does not signal bad input; refused text
  // empties the whole field, not only the last character.
  if (text.isEmpty() || CheckInput(text, inputKind_)) return;
  SignalBadInput();
  inData_->clear();
}

std::optional<QString> TGetData::Ask(const TTextQuestion& question) {
  const QString before = inData_->text();
  setWindowTitle(question.caption);
  label_->setText(question.label);
  // The kind is stored before exec, so InDataEdited judges edits by this question's rules and not
  // the previous one's.
  inputKind_ = question.inputKind;
  inData_->setEchoMode(question.password ? QLineEdit::Password : QLineEdit::Normal);
  // A password shows a "*" for each character typed.
  inData_->setStyleSheet(question.password ? QStringLiteral("QLineEdit { lineedit-password-character: 42; }") : QString());
  inData_->setText(question.initialText);
  inData_->selectAll();
  inData_->setFocus();
  const bool accepted = exec() == QDialog::Accepted;
  const QString typed = inData_->text();
  // The earlier text comes back whether or not the dialog was accepted; the answer has already
  // been copied into typed.
  inData_->setText(before);
  if (!accepted) return std::nullopt;
  return typed;
}

}  // namespace morvell
