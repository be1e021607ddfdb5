// The window registry: the program's single-instance windows, created once
// at start in a fixed order and kept for the whole run, and the commands that
// open them. A window that is not built yet is simply not registered: its
// turn in the order is skipped and its commands report that they are absent.
#pragma once

#include "io4710/identity.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace morvell {

// What a command hands to the window it opens.
struct TOpenRequest {
  int32_t channel = -1;                 // channel handle, -1 none
  int address = -1;                     // device address, -1 none
  std::optional<TSensorType> identity;  // when the caller read it already
  QVariantMap extra;                    // anything a particular window needs
};

// What the main window does before a command's window opens.
enum class TBeforeOpen {
  Nothing,
  AskAddress,     // asks a device address (reused while "OneSensor" is on)
  ForgetReading,  // stops reading for good and empties the reading list
  Broadcast,      // addressed to every device on the line
  NeedsChannel,   // refused while no channel is open
};

// What happens to the reading cycle around the window.
enum class TReadingAround {
  Keeps,
  PausedWhileAsking,  // stopped (pages cleared) while the device is asked, when devices are listed
  PausedAfterAsking,  // stopped once the device is chosen
  Paused,             // stopped before the window opens
};

// Where a command's item appears in the main window's menus: the caption of
// the bar button's menu, a submenu (empty: none), the item's caption and
// hint; or, with `button` set, the menu of that bar button's own arrow
// (its object name, e.g. "ButtonData"; `menu` and `submenu` unused). A
// command of the fixed menu table has no place of its own.
struct TMenuPlace {
  QString menu;
  QString submenu;
  QString caption;
  QString hint;
  QString button;
};

// The row of a command, registered by the folder that owns what it opens
// (`{TBeforeOpen::AskAddress}`; the default opens at once).
struct TCommandOpening {
  TBeforeOpen before = TBeforeOpen::Nothing;
  TReadingAround reading = TReadingAround::Keeps;
  bool repaint = false;  // redraws the main window first: the next step holds the line a while
  // A step of the owner after the row's own one (a listed device able to do
  // the command asked, a warning answered): fills the request; false opens nothing.
  std::function<bool(TOpenRequest&)> ask;
  QVariantMap extra;    // put into every request
  QStringList aliases;  // other item names that run the same command
  std::optional<TMenuPlace> place;
  // A command that runs itself (a service command of the main window): its
  // opener is the whole action and nothing is asked before it.
  bool runsItself = false;
};

class TWindowRegistry {
 public:
  // Builds one window; `mainWindow` is null while the main window itself is built.
  using Factory = std::function<QWidget*(QWidget* mainWindow)>;
  // Opens a window for a command; false when it did not open.
  using Opener = std::function<bool(const TOpenRequest&)>;

  TWindowRegistry() = default;
  ~TWindowRegistry();
  TWindowRegistry(const TWindowRegistry&) = delete;
  TWindowRegistry& operator=(const TWindowRegistry&) = delete;

  // The class names of the kept windows in their order of creation.
  static const QStringList& CreationOrder();

  // Registers the factory of a kept window; false for a name not in the order.
  bool RegisterWindow(const QString& className, Factory factory);
  bool IsRegistered(const QString& className) const { return factories_.contains(className); }

  // Creates every registered window in the order; an exception from a
  // factory propagates (the windows made so far stay).
  void CreateAll();
  // Destroys the windows, the last created first.
  void DestroyAll();

  QWidget* Window(const QString& className) const;
  template <class T>
  T* Find(const QString& className) const {
    return qobject_cast<T*>(Window(className));
  }
  QWidget* MainWindow() const { return Window(QStringLiteral("TfmMain")); }
  int CreatedCount() const;

  // Commands: a name chosen by the window's owner (e.g. "ArchiveViewer"),
  // with the row of what happens before the opener runs.
  void RegisterCommand(const QString& command, Opener opener, TCommandOpening opening = {});
  bool HasCommand(const QString& command) const { return Resolved(command) != nullptr; }
  // The row of a command or of one of its aliases; null when none is registered.
  const TCommandOpening* Opening(const QString& command) const;
  // The registered command names, in their order of registration.
  const QStringList& CommandNames() const { return commandNames_; }
  // Runs the opener (of the command an alias names); false when none is
  // registered or it did not open. The row's steps are the caller's.
  bool Open(const QString& command, const TOpenRequest& request = {}) const;

 private:
  struct TCommandEntry {
    Opener opener;
    TCommandOpening opening;
  };
  const TCommandEntry* Resolved(const QString& command) const;

  QHash<QString, Factory> factories_;
  std::vector<std::pair<QString, QPointer<QWidget>>> windows_;
  QHash<QString, TCommandEntry> commands_;
  QHash<QString, QString> aliases_;
  QStringList commandNames_;
};

// The program's registry (its windows are process-wide single instances).
TWindowRegistry& Windows();

}  // namespace morvell
