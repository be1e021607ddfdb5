// The discrete output window: output lamps, the eight output check boxes
// with the mask operation, the status byte; and its configuration window
// (time unit, discreteness, hold times of outputs 1..8).
#pragma once

#include "modules/moduledialog.h"
#include "modules/modulewindow.h"
#include "modules/rk3741/rk3741engine.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvell {

class TfmRK3741 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3741(QWidget* parent = nullptr);

 protected:
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;
  void ReadingStopped(bool byButton) override;

 private:
  void ShowOutputs(const TDOutAnswer& answer);
  void SetClick();

  std::array<QLabel*, 8> outputs_{};
  std::array<QCheckBox*, 8> boxes_{};
  QComboBox* mask_ = nullptr;
  QPushButton* set_ = nullptr;
};

class TfmRK3741Cfg : public TModuleDialog {
  Q_OBJECT

 public:
  explicit TfmRK3741Cfg(QWidget* parent = nullptr);
  bool ShowConfig(int32_t channel, int address);

 private:
  void Fill();
  void ReadClick();
  void SetClick();

  int32_t channel_ = -1;
  int address_ = -1;
  TDOutConfig config_{};
  TDOutHold hold_{};
  std::array<QLineEdit*, 8> hold_edits_{};
  QComboBox* unit_ = nullptr;
  QLineEdit* discreteness_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* set_ = nullptr;
};

}  // namespace morvell
