// The RK3742 module clock window: the PC's and the module's time, the last
// power-on and power-off when asked for, and the clock set on a second.
#pragma once

#include "config/pcclock.h"
#include "modules/rk3742/rk3742clockengine.h"
#include "modules/rk3742/rk3742window.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace morvell {

class TfmmUso3742Time : public TRk3742Window {
  Q_OBJECT

 public:
  explicit TfmmUso3742Time(QWidget* parent = nullptr);

  // The PC clock the timing runs against (tests give a fake one).
  void SetPcClock(TPcClock* clock) { clock_ = clock ? clock : &SystemPcClock(); }

 protected:
  void Opened() override;

 private:
  void Start(bool write);
  void ShowReading(const TRk3742ClockReading& reading, bool powerTimes);

  TPcClock* clock_ = &SystemPcClock();
  QLabel* pc_ = nullptr;
  QLabel* module_ = nullptr;
  QLabel* powerOn_ = nullptr;
  QLabel* powerOff_ = nullptr;
  QCheckBox* powerTimes_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* write_ = nullptr;
};

}  // namespace morvell
