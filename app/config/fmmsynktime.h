// "Синхронизация времени": the clock-synchronisation command to every device
// of the channel, sent to arrive as the PC's clock reaches a whole minute,
// with the wait's progress and a Stop. The wait runs on the worker.
#pragma once

#include "config/pcclock.h"
#include "core/worker.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace morvell {

class TfmSynkTime : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSynkTime(QWidget* parent = nullptr);

  // Keeps the channel (the command goes to the broadcast address whatever
  // `address` is) and shows the window modally.
  bool OpenForDevice(int32_t channel, int address);

  // The clock the timing runs against (tests); the system's by default.
  void SetPcClock(TPcClock* clock) { clock_ = clock ? clock : &SystemPcClock(); }
  bool Running() const { return worker_.Running(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void OkClick();
  void StopClick();
  void ShowRunning(bool running);

  QPushButton* ok_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  TWorker worker_;
  TPcClock* clock_ = &SystemPcClock();
  int32_t channel_ = -1;
};

}  // namespace morvell
