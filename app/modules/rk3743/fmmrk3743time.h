// The discrete input/output module's clock window: the PC's and the
// module's time read on a whole second, the last power-on and power-off,
// and the clock set on a whole second.
#pragma once

#include "config/pcclock.h"
#include "modules/moduledialog.h"
#include "modules/rk3743/rk3743clock.h"

class QLabel;
class QPushButton;

namespace morvell {

class TfmRK3743Time : public TModuleDialog {
  Q_OBJECT

 public:
  explicit TfmRK3743Time(QWidget* parent = nullptr);

  // Stores the channel and address and shows the window modally; nothing is read.
  bool ShowClock(int32_t channel, int address);
  // The PC clock the timing runs against (tests give a fake one).
  void SetPcClock(TPcClock* clock) { clock_ = clock ? clock : &SystemPcClock(); }

 private:
  void ReadClick();
  void WriteClick();
  void Start(bool write);
  void ShowTimes(const TRk3743Times& times);

  int32_t channel_ = -1;
  int address_ = -1;
  TPcClock* clock_ = &SystemPcClock();
  QLabel* pc_ = nullptr;
  QLabel* module_ = nullptr;
  QLabel* powerOn_ = nullptr;
  QLabel* powerOff_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* write_ = nullptr;
};

}  // namespace morvell
