// The message window: one line of text on a red (error) or navy
// (information) band and an OK button.
#pragma once

#include "core/messageservice.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace morvell {

class TVideoMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TVideoMessage(QWidget* parent = nullptr);

  // Sets caption, hints, colour and the (cut) text without showing.
  void Prepare(TMessageKind kind, const QString& text);
  // Prepares and shows modally.
  void Execute(TMessageKind kind, const QString& text);

  QString Text() const;

 private:
  QLabel* labelMessage_;
  QPushButton* vmOK_;
};

}  // namespace morvell
