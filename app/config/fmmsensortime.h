// "Корректировка времени": the transducer's clock, season record and power
// times beside the PC's, the clock set from the PC's on a whole second
// (to the device or to every device), and a hand-typed season record. The
// device work runs on the worker; the window shows its results.
#pragma once

#include "config/pcclock.h"
#include "core/worker.h"
#include "io4710/identity.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace morvell {

class TWindowRegistry;

class TfmSensorTime : public QDialog {
  Q_OBJECT

 public:
  // The longest the window waits for the set's result: above the channel
  // lock's 30 s, so that a set waiting for the line still reports.
  static constexpr int kSetResultWaitMs = 35000;

  explicit TfmSensorTime(QWidget* parent = nullptr);

  // Keeps the device, forgets the time password, turns the broadcast set off
  // (the setting too) and the transitions on, and shows the window modally.
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity);

  // The clock the timing runs against (tests); the system's by default.
  void SetPcClock(TPcClock* clock) { clock_ = clock ? clock : &SystemPcClock(); }
  // A read, set or season write is under way.
  bool Busy() const { return worker_.Running(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void GetClick();
  void SetClick();
  void SetSeasonClick();
  void BroadcastChanged(bool checked);
  void StartRead();
  void SetTimeDone(const QString& error);
  void SetTimeOverdue();
  void EnableButtons(bool enabled);
  void ClearValues();

  QHash<QString, QLabel*> values_;
  QPushButton* getButton_ = nullptr;
  QPushButton* setButton_ = nullptr;
  QPushButton* seasonButton_ = nullptr;
  QCheckBox* setSeason_ = nullptr;
  QCheckBox* broadcast_ = nullptr;
  QSpinBox* seasonFields_[6] = {};
  QTimer* setGuard_ = nullptr;
  TWorker worker_;
  TPcClock* clock_ = &SystemPcClock();

  int32_t channel_ = -1;
  int address_ = -1;
  TSensorType identity_{};
  uint32_t password_ = 0;
  bool setAwaited_ = false;
};

}  // namespace morvell
