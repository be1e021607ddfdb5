// The port dialog: the free COM ports in `PortNumSelect`, "Принять" and "Выход".
#pragma once

#include <QDialog>

class QListWidget;

namespace morvell {

class TGetPortNum : public QDialog {
  Q_OBJECT

 public:
  explicit TGetPortNum(QWidget* parent = nullptr);

  // The chosen port number, or 0 when cancelled.
  int Ask();

  // The port number of an entry "COMn": the digits after "COM", at most two.
  static int PortOfEntry(const QString& entry);

 private:
  QListWidget* list_;
};

}  // namespace morvell
