// The curve-stop window "Конфигурация  кривой": the sixteen boxes of the
// curve stop mask (their meaning by the device's variant) and the curve
// buffer settings; a face over TCurveStopEngine, the device work on the worker.
#pragma once

#include <QDialog>

#include "config/curvestopengine.h"
#include "core/worker.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace morvell {

class TWindowRegistry;

class TfmCfgStopCurve : public QDialog {
  Q_OBJECT

 public:
  explicit TfmCfgStopCurve(QWidget* parent = nullptr);

  // Reads the mask; only when that succeeded is the window shown modally.
  bool OpenForDevice(int32_t channel, int address);
  // The read alone, waited for (tests and OpenForDevice).
  bool Prepare(int32_t channel, int address);

  const TCurveStopEngine& Engine() const { return engine_; }
  bool Busy() const { return worker_.Running(); }

  void ReadClick();
  void SaveClick();
  void ClearClick();
  void GetBuffersClick();
  void SetBuffersClick();

 signals:
  void Done();

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowMask();
  void Run(std::function<TEngineOutcome(const TEngineContext&)> job, std::function<void(const TEngineOutcome&)> done);

  TCurveStopEngine engine_;
  TWorker worker_;
  QCheckBox* boxes_[16] = {};
  QLabel* labels_[16] = {};
  QPushButton* readButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* getBuffers_ = nullptr;
  QPushButton* setBuffers_ = nullptr;
  QDoubleSpinBox* bufferCount_ = nullptr;
  QDoubleSpinBox* stopRecords_ = nullptr;
};

// Registers "TfmCfgStopCurve" and the command "Конфигурация кривой".
void RegisterCurveStopWindow(TWindowRegistry& registry);

}  // namespace morvell
