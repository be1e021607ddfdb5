// The server selection window: picks the PC whose working line the program
// uses in client mode, and can test the connection at once.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace morvell {

class TWorker;

class TfmServerNT : public QDialog {
  Q_OBJECT
 public:
  explicit TfmServerNT(QWidget* parent = nullptr);

  // Fills the list with the servers on offer and shows the window modally.
  void ShowServerSelection();
  // The first half of it: the list filled, nothing chosen yet.
  void Prepare();
  // "Соединить" is trying a server.
  bool Trying() const;

  void done(int result) override;

 private:
  void ListServerSelect(QListWidgetItem* item);
  void ButtonSelectClick();
  void ButtonConnectClick();
  void ConnectTried(const QString& name, int32_t test);
  QString ChosenName() const;  // the label without its leading blank

  QListWidget* listServer_;
  QLabel* labelSelectServer_;
  QPushButton* buttonSelect_;
  QPushButton* buttonConnect_;
  QPushButton* buttonExit_;
  TWorker* worker_;
  bool givenUp_ = false;
};

}  // namespace morvell
