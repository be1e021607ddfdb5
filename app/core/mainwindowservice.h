// The main window as other windows and engines see it, each thing by name:
// the status panels, the activity text, a measurement page brought forward,
// the reading cycle's stop and resume, a found device put into the reading
// list. Its widgets and its reading cycle stay its own. Called on the main
// thread only. Until a main window registers itself there is none, and
// callers do without.
#pragma once

#include "core/commandid.h"
#include "io4710/identity.h"

#include <QString>

#include <functional>

class QWidget;

namespace morvell {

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
  // Brings the measurement page of that object name forward while the pages
  // are shown; false when they are not or no page has the name.
  virtual bool ShowPage(const QString& pageName) = 0;
  // The caption and hint of the "Данные" button.
  virtual void SetDataButton(const QString& caption, const QString& hint) = 0;

  // The reading cycle: stop (true when it ran), resume, the "Данные" button.
  virtual bool StopReading(bool clearDisplay) = 0;
  virtual void ResumeReading(bool wasRunning) = 0;
  virtual void ToggleReading() = 0;
  // The user's wish to read ("Данные" pressed and not pressed again).
  virtual bool ReadingWanted() const = 0;
  virtual void ForgetReading() = 0;
  // A device a search identified: put into the reading list (emptied first
  // when `clearList`), the device count shown and reading started; false
  // when the list did not take it.
  virtual bool ReadFoundDevice(int32_t channel, int address, const TSensorType& identity, bool clearList) = 0;

  // A long sequence on the worker: the activity text shown and the
  // window's commands disabled until the matching EndWork. `stop`, when
  // given, ends the sequence: Esc on the main window calls it.
  virtual void BeginWork(const QString& activity, std::function<void()> stop = {}) = 0;
  virtual void EndWork() = 0;
  virtual bool Working() const = 0;

  // Runs a menu item's command as if it were clicked, then draws the
  // window at once (the next step may hold the line a while).
  virtual void TriggerCommand(TCommand command) = 0;
};

void SetMainWindowService(TMainWindowService* service);
TMainWindowService* MainWindowService();

}  // namespace morvell
