// The position indicator window: position, number of positions, absolute
// position (also the gauge), Gray code and direction, the status byte, and
// the number of positions with the direction of rotation.
#pragma once

#include "modules/modulewindow.h"
#include "modules/plk36/plk36engine.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace morvell {

class TfmPLK36 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmPLK36(QWidget* parent = nullptr);

 protected:
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;

 private:
  void ShowData(const TPositionAnswer& answer);
  void OkClick();

  std::array<QLabel*, 5> values_{};
  QProgressBar* gauge_ = nullptr;
  QLineEdit* count_ = nullptr;
  QCheckBox* rotation_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace morvell
