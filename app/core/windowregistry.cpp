/*
 * Holds the program's single-instance windows and its commands. CreateAll runs the factories
 * registered under names from a fixed list, in that list's order, and keeps the windows in
 * creation order; DestroyAll deletes them in reverse. Commands map a name or an alias to an opener
 * and its opening row, and Resolved looks up both. Windows() hands out one process-wide registry.
 */
#include "core/windowregistry.h"

namespace morvell {

// The windows are destroyed together with the registry; for the one returned by Windows(), that
// happens at program exit.
TWindowRegistry::~TWindowRegistry() { DestroyAll(); }

const QStringList& TWindowRegistry::CreationOrder() {
  // TfmMain comes first, so MainWindow() finds it when the later factories run; its own factory
  // receives null.
  static const QStringList order{
      QStringLiteral("TfmMain"),
      QStringLiteral("TfmSynkTime"),
      QStringLiteral("TfmmDllConfig"),
      QStringLiteral("Tfmm3742Test"),
      QStringLiteral("Tfm3758"),
      QStringLiteral("TfmmAvVal"),
      QStringLiteral("TfmBuildRK"),
      QStringLiteral("TfmCalibratorRTC"),
      QStringLiteral("TfmCfgStopCurve"),
      QStringLiteral("TConverter"),
      QStringLiteral("TfmCurve"),
      QStringLiteral("TfmDART"),
      QStringLiteral("TfmFindDevice"),
      QStringLiteral("TGetData"),
      QStringLiteral("TGetPortNum"),
      QStringLiteral("TGetSpeed"),
      QStringLiteral("TfmHoldTime"),
      QStringLiteral("TfmK"),
      QStringLiteral("TfmMagInfo"),
      QStringLiteral("TfmMagView"),
      QStringLiteral("TfmRK3741"),
      QStringLiteral("TfmRK3741Cfg"),
      QStringLiteral("TfmRK3742"),
      QStringLiteral("TfmRK3742Cfg"),
      QStringLiteral("TfmRK3747"),
      QStringLiteral("TfmRK3750"),
      QStringLiteral("TfmRK3751"),
      QStringLiteral("TfmRK3794"),
      QStringLiteral("TfmPortStat"),
      QStringLiteral("TfmSensorConfig"),
      QStringLiteral("TfmSensorTime"),
      QStringLiteral("TfmDeviceType"),
      QStringLiteral("TfmServerNT"),
      QStringLiteral("TfmmSetSerialNumber"),
      QStringLiteral("TfmSetTariff"),
      QStringLiteral("TfmSetTU"),
      QStringLiteral("TfmTest"),
      QStringLiteral("TfmTestCanal"),
      QStringLiteral("TTools"),
      QStringLiteral("TfmPLK36"),
      QStringLiteral("TfmUsedComPort"),
      QStringLiteral("TfmUstavki"),
      QStringLiteral("TVideoMessage"),
      QStringLiteral("TYesNo"),
      QStringLiteral("TfmmPing"),
      QStringLiteral("TfmmSetTU18"),
      QStringLiteral("TfmUso37402Jornal"),
      QStringLiteral("TfmmUso3742Time"),
      QStringLiteral("TfmFixedData"),
      QStringLiteral("TfmPhaseTestArchive"),
      QStringLiteral("TfmmComboTest"),
      QStringLiteral("TfmSetProtocol"),
      QStringLiteral("TfmmSettingTC"),
      QStringLiteral("TfmShowSettingSchema"),
      QStringLiteral("TfmProfillesConfigForm"),
      QStringLiteral("TfmGetHexCRC"),
      QStringLiteral("TfmRK3743"),
      QStringLiteral("TfmRK3743Time"),
      QStringLiteral("TfmConfigRK3743"),
      QStringLiteral("TfmDataLog")};
  return order;
}

bool TWindowRegistry::RegisterWindow(const QString& className, Factory factory) {
  // A name outside the order would never be created, so it is refused. Registering the same name
  // again replaces its factory.
  if (!CreationOrder().contains(className) || !factory) return false;
  factories_.insert(className, std::move(factory));
  return true;
}

void TWindowRegistry::CreateAll() {
  for (const QString& name : CreationOrder()) {
    const auto factory = factories_.constFind(name);
    // Names without a factory are skipped, and a window that already exists is not made twice, so
    // CreateAll can run again after more registrations.
    if (factory == factories_.constEnd() || Window(name) != nullptr) continue;
    QWidget* window = (*factory)(MainWindow());
    if (window != nullptr) windows_.emplace_back(name, window);
  }
}

void TWindowRegistry::DestroyAll() {
  // A window owned by another one may be gone already: QPointer tells.
  while (!windows_.empty()) {
    // The entry is popped before the delete, so the list no longer holds the window while its
    // destructor runs.
    QPointer<QWidget> window = windows_.back().second;
    windows_.pop_back();
    delete window.data();
  }
}

QWidget* TWindowRegistry::Window(const QString& className) const {
  for (const auto& [name, window] : windows_) {
    if (name == className) return window.data();
  }
  return nullptr;
}

int TWindowRegistry::CreatedCount() const {
  int count = 0;
  // Only entries whose window still exists are counted. A window deleted by its owner keeps its
  // entry but is not counted.
  for (const auto& entry : windows_) count += entry.second.isNull() ? 0 : 1;
  return count;
}

void TWindowRegistry::RegisterCommand(const QString& command, Opener opener, TCommandOpening opening) {
  if (!opener) return;
  // An alias registered twice points at the last command. A repeated command keeps its first place
  // in commandNames_ but takes the new entry.
  for (const QString& alias : opening.aliases) aliases_.insert(alias, command);
  if (!commands_.contains(command)) commandNames_.append(command);
  commands_.insert(command, TCommandEntry{std::move(opener), std::move(opening)});
}

const TWindowRegistry::TCommandEntry* TWindowRegistry::Resolved(const QString& command) const {
  auto entry = commands_.constFind(command);
  // A command name takes precedence over an alias with the same spelling.
  if (entry == commands_.constEnd()) entry = commands_.constFind(aliases_.value(command));
  return entry == commands_.constEnd() ? nullptr : &*entry;
}

const TCommandOpening* TWindowRegistry::Opening(const QString& command) const {
  const TCommandEntry* entry = Resolved(command);
  return entry ? &entry->opening : nullptr;
}

bool TWindowRegistry::Open(const QString& command, const TOpenRequest& request) const {
  const TCommandEntry* entry = Resolved(command);
  return entry && entry->opener(request);
}

TWindowRegistry& Windows() {
  static TWindowRegistry registry;
  return registry;
}

}  // namespace morvell
