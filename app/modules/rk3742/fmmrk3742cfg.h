// The RK3742 contact-noise configuration: the analysis times of inputs 1..8
// and the reading method, read, written, read back and compared.
#pragma once

#include "modules/moduledialog.h"
#include "modules/rk3742/rk3742engine.h"

#include <array>

class QLineEdit;
class QRadioButton;

namespace morvell {

class TfmRK3742Cfg : public TModuleDialog {
  Q_OBJECT

 public:
  explicit TfmRK3742Cfg(QWidget* parent = nullptr);
  // Reads the block; shows the window modally when the read succeeded.
  bool ShowConfig(int32_t channel, int address);

 private:
  void Fill();
  void ReadClick();
  void SetClick();

  int32_t channel_ = -1;
  int address_ = -1;
  TNoiseBlock block_{};
  std::array<QLineEdit*, 8> times_{};
  QRadioButton* direct_ = nullptr;
  QRadioButton* noise_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* set_ = nullptr;
};

}  // namespace morvell
