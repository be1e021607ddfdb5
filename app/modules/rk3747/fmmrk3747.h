// The analog output window: the DAC levels and mode with the value they
// stand for, the status byte, the configuration (rise and fall times, mode)
// and the output value.
#pragma once

#include "modules/modulewindow.h"
#include "modules/rk3747/rk3747engine.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morvell {

class TfmRK3747 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3747(QWidget* parent = nullptr);

 protected:
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;

 private:
  int CheckedMode() const;
  void FillConfig(const TDacConfig& block);
  void ShowData(const TDacAnswer& answer);
  void SetClick();
  void ConfigClick();

  std::array<QRadioButton*, 4> modes_{};
  QLineEdit* rise_ = nullptr;
  QLineEdit* fall_ = nullptr;
  QLineEdit* value_ = nullptr;
  QLabel* unit_ = nullptr;
  QLabel* level_ = nullptr;
  QLabel* final_ = nullptr;
  QLabel* adc_ = nullptr;
  QLabel* modeName_ = nullptr;
  QLabel* real_ = nullptr;
  QPushButton* set_ = nullptr;
  QPushButton* config_ = nullptr;
};

}  // namespace morvell
