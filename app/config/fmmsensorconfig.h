// The transducer configuration window: a face over TSensorConfigEngine. The
// groups shown follow the device's model group; reading and writing run on
// the worker.
#pragma once

#include "config/sensorconfigengine.h"
#include "core/worker.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

namespace morvell {

class TWindowRegistry;

class TfmSensorConfig : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSensorConfig(QWidget* parent = nullptr);

  // Reads the identity (unless given) and the blocks; shows the window
  // modally when the read succeeded. False (after the message) otherwise.
  bool OpenForDevice(int32_t channel, int address, const std::optional<TSensorType>& identity = std::nullopt);

  const TSensorConfigEngine& Engine() const { return engine_; }

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;

 private:
  void ShowGroups();
  void Fill();
  TSensorConfigValues Edited() const;
  // Runs `job` on the worker and `done` with its outcome on this thread.
  void Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
           std::function<void(const TEngineOutcome&)> done);
  void GetButtonClick();
  void SetButtonClick();

  TSensorConfigEngine engine_;
  TWorker worker_;
  QCheckBox* setpoints_[16] = {};
  QCheckBox* telesignals_[8] = {};
  QCheckBox* events1_[7] = {};
  QCheckBox* events2_[8] = {};
  QDoubleSpinBox* fixPeriod_ = nullptr;
  QDoubleSpinBox* powerPeriod_ = nullptr;
  QDoubleSpinBox* contactNoise_ = nullptr;
  QDoubleSpinBox* periodTime_ = nullptr;
  QComboBox* framesType_ = nullptr;
  QPushButton* getButton_ = nullptr;
  QPushButton* setButton_ = nullptr;
  QWidget* periods_ = nullptr;  // what LeftPanel covers
  QWidget* slices_ = nullptr;   // what GroupBox3 covers
};

// Registers "TfmSensorConfig" and the command "Конфигурация датчика".
void RegisterSensorConfigWindow(TWindowRegistry& registry);

}  // namespace morvell
