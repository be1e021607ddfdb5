// The main window as other windows and engines see it: the status panels by
// name, the activity text, the measurement pages, the reading cycle's stop
// and resume, and the device list. Called on the main thread only. Until a
// main window registers itself there is none, and callers do without.
#pragma once

#include "core/commandid.h"

#include <QString>

#include <functional>

class QTabWidget;
class QWidget;

namespace morvell {

class TLiveData;

// The four panels of the status bar.
enum class TStatusPanel {
  Hint = 0,     // the hint of the item under the mouse, the steps of a long command
  Channel = 1,  // the working channel
  Devices = 2,  // the count of listed devices, the module type
  Reading = 3,  // the last read or searched address and its answer
};

class TMainWindowService {
 public:
  virtual ~TMainWindowService() = default;

  virtual QWidget* Window() = 0;

  // Status bar.
  virtual void SetStatusText(TStatusPanel panel, const QString& text) = 0;
  virtual QString StatusText(TStatusPanel panel) const = 0;
  virtual void ShowReadStatus(int address, bool ok) = 0;
  virtual void ShowSearchStatus(int address, bool ok) = 0;
  virtual void ShowDeviceCount() = 0;
  virtual void ShowModuleType(int typeCode) = 0;
  virtual void ClearReadStatus() = 0;
  virtual void SetChannelText(const QString& text, bool failure) = 0;

  // The measurement pages in place of the picture panel.
  virtual void ShowPages(bool pages) = 0;
  virtual QTabWidget* Pages() const = 0;
  // The caption and hint of the "Данные" button.
  virtual void SetDataButton(const QString& caption, const QString& hint) = 0;

  // The reading cycle: stop (true when it ran), resume, the "Данные" button.
  virtual TLiveData& LiveData() = 0;
  virtual bool StopReading(bool clearDisplay) = 0;
  virtual void ResumeReading(bool wasRunning) = 0;
  virtual void ToggleReading() = 0;
  // The user's wish to read ("Данные" pressed and not pressed again).
  virtual bool ReadingWanted() const = 0;
  virtual void ForgetReading() = 0;

  // A long sequence on the worker: the activity text shown and the
  // window's commands disabled until the matching EndWork. `stop`, when
  // given, ends the sequence: Esc on the main window calls it.
  virtual void BeginWork(const QString& activity, std::function<void()> stop = {}) = 0;
  virtual void EndWork() = 0;
  virtual bool Working() const = 0;

  // Runs a menu item's command as if it were clicked.
  virtual void TriggerCommand(TCommand command) = 0;
  // Draws the window now (before a step that takes the line for a while).
  virtual void RepaintNow() = 0;
};

void SetMainWindowService(TMainWindowService* service);
TMainWindowService* MainWindowService();

}  // namespace morvell
