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

  // Commands: a name chosen by the window's owner (e.g. "ArchiveViewer").
  void RegisterCommand(const QString& command, Opener opener);
  bool HasCommand(const QString& command) const { return openers_.contains(command); }
  // Runs the opener; false when none is registered or it did not open.
  bool Open(const QString& command, const TOpenRequest& request = {}) const;

 private:
  QHash<QString, Factory> factories_;
  std::vector<std::pair<QString, QPointer<QWidget>>> windows_;
  QHash<QString, Opener> openers_;
};

// The program's registry (its windows are process-wide single instances).
TWindowRegistry& Windows();

}  // namespace morvell
