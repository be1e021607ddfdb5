// The RK3742 counter test window (not modal): start a timed run, ask its
// state, read the module's and the reference's counters.
#pragma once

#include "modules/moduledialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace morvell {

class Tfmm3742Test : public TModuleDialog {
  Q_OBJECT

 public:
  explicit Tfmm3742Test(QWidget* parent = nullptr);
  // Shows the window for the module, without waiting. With `owner` (the
  // modal module window that opens it) the window becomes its child, so the
  // modal window does not block it.
  void ShowTest(int32_t channel, int address, QWidget* owner = nullptr);

 private:
  int32_t channel_ = -1;
  int address_ = -1;
  QLineEdit* seconds_ = nullptr;
  QRadioButton* active_ = nullptr;
  QRadioButton* reactive_ = nullptr;
  QLabel* bits_ = nullptr;
  QLabel* left_ = nullptr;
  std::array<QLabel*, 5> sensor_{};
  std::array<QLabel*, 5> reference_{};
};

}  // namespace morvell
