// Tfm3758: the temperature converter's window. The sensors' temperatures in
// a list (the periodic worker at "SleepRead" behind "Температура", and the
// older reading loop behind the top "Читать" with its own read time-out),
// the sensor count and the maker's calibration lamp, initialisation,
// calibration by reference temperature and by current, the setpoints, the
// telecontrol output and the password. The channel's read time-out is
// 3000 ms while the window is open and is given back on every exit.
#pragma once

#include "core/worker.h"
#include "modules/modulewindow.h"
#include "modules/rk3758/rk3758engine.h"

#include <atomic>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace morvell {

class Tfm3758 : public TModuleWindow {
  Q_OBJECT

 public:
  explicit Tfm3758(QWidget* parent = nullptr);
  ~Tfm3758() override;

  // Sets the channel's read time-out, checks the module and shows the window
  // modally; the former time-out is back when this returns, whether the
  // window was shown (true) or not.
  bool Open(int32_t channel, int address);

  // The periodic worker and the older reading loop (tests wait on them).
  TWorker& TemperatureWorker() { return temperature_; }
  TWorker& LoopWorker() { return loop_; }

 protected:
  bool OpenReads() override;
  TPass ReadPass() override { return {}; }
  void done(int result) override;

 private:
  void BuildLayout();
  TRk3758Engine Engine() const { return TRk3758Engine(Channel(), Address()); }
  bool Supported();  // software 2 on, else the message

  void TemperatureClick();
  void StartTemperature();
  // Stops the periodic worker and runs `then` once it has ended (at once when it is not running).
  void StopTemperature(std::function<void()> then = {});
  void TemperatureEnded();
  void ShowCount(const TSensorCount& count);
  void ShowLines(const std::vector<std::string>& lines, bool inPlace);
  void ReadOnce();

  void LoopClick();
  void InitClick();
  void CalibrateClick();
  void CalibrateConfirmed(const QString& failure);
  void RunClick();
  void StopClick();
  void PwmClick();
  void LimitEdited(QLineEdit* edit, bool upper);
  void LimitsSetClick();
  void LimitsReadClick();
  void TelecontrolSetClick();
  void TelecontrolReadClick();
  void ShowTelecontrol(std::optional<bool> state);
  void PasswordClick();
  void ClearView();

  int software_ = 0;
  std::atomic<int> count_{0};
  std::atomic<bool> plain_{false};
  std::atomic<bool> rounded_{false};
  TWorker temperature_;
  TWorker loop_;
  std::function<void()> afterStop_;

  QPushButton* temperatureButton_ = nullptr;
  QLabel* stateLabel_ = nullptr;
  QCheckBox* roundCheck_ = nullptr;
  QCheckBox* modeCheck_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QLabel* makerLamp_ = nullptr;
  QLabel* readLamp_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* againCheck_ = nullptr;
  QPushButton* initButton_ = nullptr;
  QGroupBox* calibrationGroup_ = nullptr;
  QLineEdit* referenceEdit_ = nullptr;
  QPushButton* calibrateButton_ = nullptr;
  QLineEdit* pwmEdit_ = nullptr;
  QPushButton* runButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* pwmButton_ = nullptr;
  QLabel* runLamp_ = nullptr;
  QLabel* stopLamp_ = nullptr;
  QLabel* pwmLabel_ = nullptr;
  QLineEdit* upperEdit_ = nullptr;
  QLineEdit* lowerEdit_ = nullptr;
  QSpinBox* sensorEdit_ = nullptr;
  QPushButton* limitsSetButton_ = nullptr;
  QPushButton* limitsReadButton_ = nullptr;
  QCheckBox* tuCheck_ = nullptr;
  QPushButton* tuSetButton_ = nullptr;
  QPushButton* tuReadButton_ = nullptr;
  QLabel* tuLamp_ = nullptr;
  QPushButton* passwordButton_ = nullptr;
};

}  // namespace morvell
