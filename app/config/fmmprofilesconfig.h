// The profile configuration window "Конфигурация журнала профилей": a face
// over TProfileConfigEngine. The device work runs on the worker.
#pragma once

#include <QDialog>

#include "config/profileconfigengine.h"
#include "core/worker.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace morvell {

class TWindowRegistry;

class TfmProfillesConfigForm : public QDialog {
  Q_OBJECT

 public:
  explicit TfmProfillesConfigForm(QWidget* parent = nullptr);

  // Takes the device, fills the controls from the settings and shows the
  // window modally. Nothing is read from the device on opening.
  void OpenForDevice(int32_t channel, int address, const TSensorType& identity);
  // The same without showing (tests).
  void Prepare(int32_t channel, int address, const TSensorType& identity);

  TProfileConfigEngine& Engine() { return engine_; }
  bool Busy() const { return worker_.Running(); }

  // The buttons' actions.
  void SaveClick();
  void ReadClick();
  void ClearClick();
  void StartClick();
  void StopClick();

 signals:
  // A device operation has ended (its message, if any, shown).
  void Done();

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;

 private:
  void Fill();
  TProfileValues Collected() const;
  void Run(std::function<TEngineOutcome()> job, std::function<void(const TEngineOutcome&)> done);

  TProfileConfigEngine engine_;
  TWorker worker_;
  QListWidget* fields_ = nullptr;
  QListWidget* stops_ = nullptr;
  QSpinBox* interval_ = nullptr;
  QComboBox* unit_ = nullptr;
  QSpinBox* afterStop_ = nullptr;
  QCheckBox* broadcast_ = nullptr;
  QList<QPushButton*> buttons_;
};

// Registers "TfmProfillesConfigForm" and the command "Конфигурация журнала профилей".
void RegisterProfilesConfigWindow(TWindowRegistry& registry);

}  // namespace morvell
