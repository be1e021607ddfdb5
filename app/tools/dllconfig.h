// The library configuration window "Параметры IO": request pause, trace,
// the reference instrument and adjustment settings, and two actions on the
// working channel: giving a single device an address, and setting a
// device's clock from the calendar. The actions are TDllConfigEngine's, on
// the worker with the reading cycle paused.
#pragma once

#include <QDialog>

#include "core/worker.h"

#include <functional>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QDateTimeEdit;
class QRadioButton;
class QSpinBox;

namespace morvell {

class TfmmDllConfig : public QDialog {
  Q_OBJECT
 public:
  // `askAddress` asks the device address the clock action works on.
  explicit TfmmDllConfig(QWidget* parent = nullptr, std::function<std::optional<int>()> askAddress = {});

  // Loads the values and shows the window modally.
  void ShowConfig();
  void LoadValues();

  void SaveClick();
  void SetAddressClick();
  void SetClockClick();
  // An action runs on the worker.
  bool Busy() const { return worker_.Running(); }

  void done(int result) override;

 private:
  template <class Job, class Done>
  void RunAction(Job job, Done done);

  TWorker worker_;
  std::optional<int> pendingClose_;  // a close asked for while an action runs
  std::function<std::optional<int>()> askAddress_;
  QSpinBox* ioDelay_;
  QCheckBox* enableLog_;
  QRadioButton* buildType_[3];
  QSpinBox* kvComPort_;
  QCheckBox* kv31Use_;
  QSpinBox* templateAddress_;
  QCheckBox* bestLimit_;
  QSpinBox* address_;
  QCalendarWidget* calendar_;
  QDateTimeEdit* time_;
};

}  // namespace morvell
