// The two telecontrol output windows: four outputs (TfmSetTU) and the
// eight-position window of variants 0x18 and 0x05 (TfmmSetTU18). Both keep
// their ticks and hold times from one opening to the next; the command runs
// on the worker.
#pragma once

#include "config/telecontrolengine.h"
#include "core/worker.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

namespace morvell {

class TWindowRegistry;

// What both windows share: the check boxes, the hold times and the button.
class TTelecontrolDialog : public QDialog {
  Q_OBJECT

 public:
  // The states of outputs 1..4 as the controls hold them.
  TTelecontrolStates States() const;

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;
  TTelecontrolDialog(QWidget* parent, int positions, const int* initialHold, bool wholeSeconds);
  // Sends on the worker; `done(outcome)` runs on this thread.
  void Send(bool eightByteForm, std::function<void(const TEngineOutcome&)> done);

  int32_t channel_ = -1;
  int address_ = -1;
  QCheckBox* checks_[8] = {};
  QDoubleSpinBox* times_[8] = {};
  QWidget* header_[2] = {};  // column numbers 1..4 and 5..8
  QPushButton* setButton_ = nullptr;
  TWorker worker_;
};

class TfmSetTU : public TTelecontrolDialog {
  Q_OBJECT

 public:
  explicit TfmSetTU(QWidget* parent = nullptr);
  // Output 4 is enabled when the device has more than three outputs; shown modally.
  bool OpenForDevice(int32_t channel, int address, int telecontrolCount);

 private:
  void SetDOutButtonClick();
};

class TfmmSetTU18 : public TTelecontrolDialog {
  Q_OBJECT

 public:
  explicit TfmmSetTU18(QWidget* parent = nullptr);
  // Variant 0x05 shows outputs 1..4 alone; outputs 5..8 are never sent and
  // are shown disabled. Shown modally.
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity);

 private:
  void SetDOutButtonClick();
};

// Registers both windows and the "ТУ" button's command.
void RegisterTelecontrolWindows(TWindowRegistry& registry);

}  // namespace morvell
