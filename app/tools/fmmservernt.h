// The server selection window: picks the PC whose working line the program
// uses in client mode, and can test the connection at once.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace morvell {

class TfmServerNT : public QDialog {
  Q_OBJECT
 public:
  explicit TfmServerNT(QWidget* parent = nullptr);

  // Fills the list with the servers on offer and shows the window modally.
  void ShowServerSelection();
  // The first half of it: the list filled, nothing chosen yet.
  void Prepare();

 private:
  void ListServerSelect(QListWidgetItem* item);
  void ButtonSelectClick();
  void ButtonConnectClick();
  QString ChosenName() const;  // the label without its leading blank

  QListWidget* listServer_;
  QLabel* labelSelectServer_;
  QPushButton* buttonSelect_;
  QPushButton* buttonConnect_;
  QPushButton* buttonExit_;
};

}  // namespace morvell
