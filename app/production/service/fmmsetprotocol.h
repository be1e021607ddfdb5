// TfmSetProtocol: the protocol a transducer speaks ("Modbus" or IEC 101).
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace morvell {

class TfmSetProtocol : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSetProtocol(QWidget* parent = nullptr);
  // Shows the dialog modally with "Modbus" selected.
  bool Open(int32_t channel, int address);

 private:
  void SetProtocolButtonClick();

  QComboBox* protocols_;
  QPushButton* setButton_;
  int32_t channel_ = -1;
  int address_ = 0;
};

}  // namespace morvell
