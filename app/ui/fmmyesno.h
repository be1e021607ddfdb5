// The confirmation box: a question with the buttons yes and no. Enter
// answers yes, Esc and closing the box answer no.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace morvell {

class TYesNo : public QDialog {
  Q_OBJECT

 public:
  explicit TYesNo(QWidget* parent = nullptr);

  // Sets the question and caption, shows the box modally, returns the answer.
  bool Ask(const QString& question, const QString& caption);

  bool Answer() const { return answer_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AnswerAndClose(bool yes);

  QLabel* labelWarning_;
  QPushButton* buttonYes_;
  QPushButton* buttonNo_;
  bool answer_ = false;
};

}  // namespace morvell
