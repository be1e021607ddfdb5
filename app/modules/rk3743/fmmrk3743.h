// The discrete input/output module's window: six inputs with their
// counters, three outputs with their hold times, the status byte, the
// module time and the fixed-data lamp; outputs set, fixation, fixed data,
// counter and status reset, and the clock, mask, journal and setpoint
// windows.
#pragma once

#include "modules/modulewindow.h"
#include "modules/rules/rk3743data.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvell {

class TfmRK3743 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3743(QWidget* parent = nullptr);

  // Whether the data shown are the fixed data.
  bool ShowsFixedData() const { return fixedShown_; }

 protected:
  void ClearData() override;
  TPass ReadPass() override { return {}; }
  TPass ReadSteppedPass(const TEngineContext& steps) override;

 private:
  void Display(const modules::TRk3743Data& data, bool fixed);
  // Stops the reading cycle and waits until its last hand-over has run.
  void StopCycle();
  void SetOutputsClick();
  void FixedDataClick();
  void CounterResetClick();
  void OpenDialog(const char* className);
  void OpenJournal();
  void OpenSetpoints();

  std::array<QLabel*, modules::kRk3743Inputs> inputs_{};
  std::array<QLabel*, modules::kRk3743Inputs> counters_{};
  std::array<QLabel*, modules::kRk3743Outputs> outputs_{};
  std::array<QCheckBox*, modules::kRk3743Outputs> outputChecks_{};
  std::array<QLineEdit*, modules::kRk3743Outputs> holdEdits_{};
  std::array<QLabel*, 8> status_{};
  QLabel* fixedLamp_ = nullptr;
  QLabel* moduleTime_ = nullptr;
  QPushButton* setOutputs_ = nullptr;
  QPushButton* fix_ = nullptr;
  QPushButton* fixedData_ = nullptr;
  QPushButton* counterReset_ = nullptr;
  QPushButton* statusReset_ = nullptr;
  QPushButton* time_ = nullptr;
  QPushButton* config_ = nullptr;
  QPushButton* journal_ = nullptr;
  QPushButton* setpoints_ = nullptr;
  bool fixedShown_ = false;
};

}  // namespace morvell
