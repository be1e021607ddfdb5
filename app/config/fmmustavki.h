// The classic setpoint window: a face over TSetpointEngine. The block is read
// when the window opens and by "&Получить" (F3), written by "&Установить"
// (F2) behind the setpoint password; "Просмотр" edits the response delays of
// the largest block type. Created for one opening.
#pragma once

#include "config/setpointengine.h"
#include "core/worker.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace morvell {

class TWindowRegistry;

class TfmUstavki : public QDialog {
  Q_OBJECT

 public:
  explicit TfmUstavki(QWidget* parent = nullptr);

  // Reads the block of the device; shows the window modally when the read
  // succeeded. False (after the message) otherwise.
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity);

  const TSetpointEngine& Engine() const { return engine_; }

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct TOutputControls {
    QGroupBox* group = nullptr;
    std::array<QCheckBox*, 7> maskA{};
    std::array<QCheckBox*, 8> maskB{};
    QDoubleSpinBox* holdTime = nullptr;
  };

  void EnableForDevice();
  void Fill(const TSetpointValues& v);
  TSetpointValues Edited() const;
  void SetBusy(bool busy);
  void Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
           std::function<void(const TEngineOutcome&)> done);
  void GetButtonClick();
  void SetButtonClick();
  void ViewButtonClick();

  TSetpointEngine engine_;
  TWorker worker_;
  QDoubleSpinBox* maxCurrent_ = nullptr;
  QDoubleSpinBox* maxVoltage_ = nullptr;
  QDoubleSpinBox* minVoltage_ = nullptr;
  QDoubleSpinBox* powerActive_ = nullptr;
  QDoubleSpinBox* powerReactive_ = nullptr;
  QDoubleSpinBox* analog1Max_ = nullptr;
  QDoubleSpinBox* analog1Min_ = nullptr;
  QDoubleSpinBox* analog2Max_ = nullptr;
  QDoubleSpinBox* analog2Min_ = nullptr;
  std::array<QLabel*, 4> analogLabels_{};  // input 1 max, min; input 2 max, min
  std::array<TOutputControls, kSetpointOutputs> outputs_{};
  QPushButton* getButton_ = nullptr;
  QPushButton* setButton_ = nullptr;
  QPushButton* viewButton_ = nullptr;
};

// Registers the main window's "Уставки" button: this window, or the setpoint
// and telecontrol editor for the devices that keep freely typed setpoints.
void RegisterSetpointWindows(TWindowRegistry& registry);

}  // namespace morvell
