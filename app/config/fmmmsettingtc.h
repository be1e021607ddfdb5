// The setpoint and telecontrol editor window: a tool bar (read, write, reset
// the editor, the scheme), the frame TSettingFrame and a status bar. Reads
// and writes run on the worker; their failures are shown in a box.
#pragma once

#include "config/settingtcengine.h"
#include "core/worker.h"

#include <QDialog>

#include <functional>

class QAction;
class QStatusBar;

namespace morvell {

class TSettingFrame;
class TWindowRegistry;

class TfmmSettingTC : public QDialog {
  Q_OBJECT

 public:
  explicit TfmmSettingTC(QWidget* parent = nullptr);

  // Hands the device to the frame, which resets itself, and shows the window
  // modally. Nothing is read until "Прочитать уставки".
  bool OpenForDevice(int32_t channel, int address, const TSensorType& identity);

  const TSettingTCEngine& Engine() const { return engine_; }

 protected:
  // A running device sequence ends before the window closes, however it is closed.
  void done(int result) override;

 private:
  void SetBusy(bool busy);
  void Run(std::function<TEngineOutcome(const TEngineContext&)> job);
  void ReadClick();
  void WriteClick();
  void ClearClick();
  void SchemeClick();

  TSettingTCEngine engine_;
  TWorker worker_;
  TSettingFrame* frame_ = nullptr;
  QStatusBar* status_ = nullptr;
  QList<QAction*> actions_;
};

// Registers "TfmmSettingTC" and "TfmShowSettingSchema".
void RegisterSettingTCWindows(TWindowRegistry& registry);

}  // namespace morvell
