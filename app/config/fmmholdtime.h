// The response delays of the classic setpoint block (the largest block
// type): eleven fields in seconds, edited on the block in memory; the device
// is written only by the setpoint window.
#pragma once

#include "config/setpointengine.h"

#include <QDialog>

#include <array>

class QDoubleSpinBox;

namespace morvell {

class TfmHoldTime : public QDialog {
  Q_OBJECT

 public:
  // Shows the block's delays; they go back into `block` however the window closes.
  explicit TfmHoldTime(TSetpointBlock& block, QWidget* parent = nullptr);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ClearClick();

  TSetpointBlock& block_;
  std::array<QDoubleSpinBox*, kResponseDelays> fields_{};
};

}  // namespace morvell
