// The number dialog: one field `InData` under a label, "Выполнить" and
// "Выход". Text refused by the field's input kind is cleared as it is typed.
#pragma once

#include "core/messageservice.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace morvell {

class TGetData : public QDialog {
  Q_OBJECT

 public:
  explicit TGetData(QWidget* parent = nullptr);

  // Shows the dialog modally; the typed text, or nothing when cancelled.
  // The field gets back the text it had before.
  std::optional<QString> Ask(const TTextQuestion& question);

 private:
  void InDataEdited(const QString& text);

  QLabel* label_;
  QLineEdit* inData_;
  int inputKind_ = 0;
};

}  // namespace morvell
