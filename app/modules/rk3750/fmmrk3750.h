// The analog input window: the reading cycle with the ADC mode, the value
// and sixteen status lamps; the mode and filter register, calibration,
// status reset, restart and password; and the table editor (64 × 4 grid of
// microvolts with start, step and name) that reads, writes, saves and loads
// the module's normalisation table.
#pragma once

#include <optional>

#include "modules/modulewindow.h"
#include "modules/rk3750/rk3750engine.h"
#include "thermotable.h"

#include <array>
#include <map>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace morvell {

class TfmRK3750 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit TfmRK3750(QWidget* parent = nullptr);

 protected:
  bool OpenReads() override;
  void ClearData() override;
  TPass ReadPass() override;
  void ReadingStarted() override;
  void ReadingStopped(bool byButton) override;
  void done(int result) override;

 private:
  QWidget* MakeDataGroup();
  QWidget* MakeModeGroup();
  QWidget* MakeFilterGroup();
  QWidget* MakeCalibrationGroup();
  QWidget* MakeTableGroup();
  QWidget* MakeEditor();

  void ShowData(const TAdcData& data);
  // The mode buttons show `mode` (none for an unknown code), without sending.
  void SetModeButtons(int mode);
  int CheckedMode() const;
  int Software() const { return ModuleIdentity().softwareVersion; }
  // Disables (or enables again) what must wait while a sequence runs.
  void SetBusy(bool busy, bool table);
  // A sequence on the operations worker with SetBusy around it; false when
  // it did not start (another one runs).
  bool Run(QPushButton* button, bool table, TModuleOperations::TJob job,
           std::function<void(const TEngineOutcome&)> done = {});
  void ShowProgress(int block, bool ok);
  void ShowEditor(bool visible);

  void ModeClicked(int mode);
  void FilterSetClick();
  void FilterReadClick();
  // The password calibration asks for from the newer programs; none when the question was cancelled.
  std::optional<uint32_t> CalibrationPassword(int software);
  void CalibrationStartClick();
  void CalibrationStopClick();
  void ResetClick();
  void RestartClick();
  void PasswordClick();

  void NewTable();
  void ReadTable();
  void WriteTable();
  void SaveTable();
  void LoadTable(bool showEditor);
  // Start, step and name of the editor; the grid as microvolt numbers.
  rk3750::TTableInfo EditorInfo() const;
  rk3750::TMicrovolts GridValues() const;
  void SetGrid(const rk3750::TMicrovolts& values);
  // The checks before a write or save; false after the message.
  bool CheckEditor(rk3750::TMicrovolts& values);

  std::map<int, QRadioButton*> modeButtons_;
  QButtonGroup* modeGroup_ = nullptr;
  QWidget* modeBox_ = nullptr;
  bool userMode_ = true;  // false while the program sets the mode buttons
  int confirmedMode_ = 0;
  std::atomic<int> lastSeenMode_{0};

  QLabel* data_ = nullptr;
  QLabel* mode_ = nullptr;
  QLabel* modeLamp_ = nullptr;
  std::array<QLabel*, 16> lamps_{};

  QLineEdit* filter_ = nullptr;
  QPushButton* filterSet_ = nullptr;
  QPushButton* filterRead_ = nullptr;
  QRadioButton* externalZero_ = nullptr;
  QRadioButton* externalGain_ = nullptr;
  QRadioButton* internal_ = nullptr;
  QPushButton* calibrationStart_ = nullptr;
  QPushButton* calibrationStop_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* restart_ = nullptr;
  QPushButton* password_ = nullptr;

  QPushButton* tableRead_ = nullptr;
  QPushButton* tableLoad_ = nullptr;
  QPushButton* tableNew_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* pass_ = nullptr;
  QLabel* result_ = nullptr;

  QWidget* editor_ = nullptr;
  QSpinBox* start_ = nullptr;
  QSpinBox* step_ = nullptr;
  QLineEdit* name_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* editorLoad_ = nullptr;
  QPushButton* editorSave_ = nullptr;
  QPushButton* editorNew_ = nullptr;
  QPushButton* editorWrite_ = nullptr;
  QPushButton* editorRead_ = nullptr;
  QPushButton* editorExit_ = nullptr;
};

}  // namespace morvell
