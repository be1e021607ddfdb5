// The averaged-data log window: a face over TDataLogEngine. "Читать" reads
// the transducer the chosen number of times on the worker and appends the
// averages to the log file; "Останов" stops the run between two samples and
// the button stays disabled until the worker has ended; "Заголовок" begins
// a new log file with the device header.
#pragma once

#include "core/worker.h"
#include "journals/datalogengine.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace morvell {

class TWindowRegistry;

class TfmDataLog : public QDialog {
  Q_OBJECT

 public:
  explicit TfmDataLog(QWidget* parent = nullptr);
  ~TfmDataLog() override;

  // Reads the identity; shows the window modally when it answered, else the
  // box "Тип устройства не получен" and no window.
  bool OpenForDevice(int32_t channel, int address);
  // The identity read alone (OpenForDevice without showing); false with the box.
  bool Prepare(int32_t channel, int address);

  bool Running() const { return worker_.Running(); }
  // The user's decimal separator, for the tables.
  static char DecimalSeparator();

  void done(int result) override;

 private:
  void RunClick();
  void HeaderClick();

  TDataLogEngine engine_;
  TWorker worker_;
  QSpinBox* count_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* header_ = nullptr;
};

// Registers "TfmDataLog" and the command "Усредненные данные ".
void RegisterDataLogWindow(TWindowRegistry& registry);

}  // namespace morvell
