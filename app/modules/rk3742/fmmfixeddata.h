// The RK3742 fixed data window: the snapshot the "Фиксировать" command took
// (input lamps, the fixation time, counters 5..8).
#pragma once

#include "modules/rk3742/rk3742window.h"

#include <array>

class QLabel;
class QPushButton;

namespace morvell {

class TfmFixedData : public TRk3742Window {
  Q_OBJECT

 public:
  explicit TfmFixedData(QWidget* parent = nullptr);

 protected:
  void Opened() override;

 private:
  std::array<QLabel*, 8> inputs_{};
  std::array<QLabel*, 4> counters_{};
  QLabel* time_ = nullptr;
  QPushButton* read_ = nullptr;
};

}  // namespace morvell
