// TfmCalibratorRTC: the clock calibration window over TRtcCalibration. It
// prepares on every opening and shows itself only when the transducer and
// the frequency meter were found; "Старт" measures on the worker while the
// "Обработка" lamp blinks on a timer.
#pragma once

#include <QDialog>
#include <QTimer>

#include <atomic>

#include "core/worker.h"
#include "production/rtc/rtccalibration.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace morvell {

class TfmCalibratorRTC : public QDialog {
  Q_OBJECT

 public:
  explicit TfmCalibratorRTC(QWidget* parent = nullptr);
  ~TfmCalibratorRTC() override;

  // Prepares and shows the window modally when everything was found.
  bool OpenInteractive(int32_t channel, int address);
  // Prepares and calibrates at once without showing the window; true when a
  // calibrator was chosen and selected.
  bool OpenAutomatic(int32_t channel, int address);
  // The lamps' looks (5 passed, 6 failed, 7 not done, 8 busy), for tests.
  int Look(const char* lamp) const;

 public slots:
  // Closing stops a running calibration first (within a second).
  void reject() override;

 private:
  bool Prepare(int32_t channel, int address);
  void ButtonRunClick();
  void RunButtonLPTClick();
  void Show(const TRtcEvent& event);
  void SetLook(QLabel* lamp, int look);
  void Stop();

  QLabel* title_;
  QLabel* timerRunOk_;
  QLabel* processing_;
  QLabel* termination_;
  QLabel* calibratorLabel_;
  QLabel* percentLabel_;
  QListWidget* box_;
  QPushButton* run_;
  QPushButton* runLpt_;
  QTimer blink_;
  bool blinkOn_ = false;
  TWorker worker_;
  std::atomic<bool> stop_{false};
  int32_t channel_ = -1;
  int address_ = 0;
  bool switched_ = false;
};

}  // namespace morvell
