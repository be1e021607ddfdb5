// TfmGetHexCRC, the firmware checksum comparison window: the operator types
// the checksum the released program should have; "Проверить" compares it on
// the worker with the device's and closes the window. The result flag tells
// the opener whether they matched.
#pragma once

#include <QDialog>

#include "core/worker.h"

class QLineEdit;
class QPushButton;

namespace morvell {

class TfmGetHexCRC : public QDialog {
  Q_OBJECT

 public:
  explicit TfmGetHexCRC(QWidget* parent = nullptr);

  // Shows the window modally for the device; returns the result flag.
  int Open(int32_t channel, int address);
  // The first half of it, without showing.
  void Prepare(int32_t channel, int address);
  // 1 when the typed checksum was the device's, else 0.
  int Result() const { return result_; }
  bool Busy() const { return worker_.Running(); }

 public slots:
  void reject() override;

 private:
  void StartCheckCRCClick();

  int32_t channel_ = -1;
  int address_ = 0;
  int result_ = 0;
  TWorker worker_;
  QLineEdit* typed_;
  QPushButton* check_;
};

}  // namespace morvell
