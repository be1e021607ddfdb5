// The commands of the main window's menus: those the window runs itself,
// and the steps of a registered command's row before its window opens.
#pragma once

#include "core/commandid.h"
#include "core/windowregistry.h"

#include <QHash>

class QAction;

namespace morvell {

class TfmMain;

class TCommandRunner {
 public:
  // `items`: the window's menu items by command (their checks are read).
  TCommandRunner(TfmMain& main, const QHash<TCommand, QAction*>& items);

  // What a click on an item does: the command registered under `name` (or
  // an alias of it) after the steps of its row.
  void Run(const QString& name);
  // The commands the main window runs itself (registered by RegisterOwnCommands).
  void RunOwn(TCommand command);

 private:
  bool Checked(TCommand command) const;
  bool OpenAfterSteps(const QString& name, const TCommandOpening& opening);
  void SetSensorClick();
  void DeleteSensorClick();
  void DeleteAllSensorsClick();
  void FixDataClick();
  void CanalSpeedClick();
  void SetAddressClick();
  void ChangeAddressClick();
  void GetAddressClick();
  void PasswordClick(bool setpoints);
  void ReadPeriodClick();
  void DataMaskClick();
  void SummerTimeClick();
  void SettingNumberClick(TCommand command);
  void WriteTUClick();
  void PendingCommandClick(TCommand command);

  TfmMain& main_;
  const QHash<TCommand, QAction*>& items_;
};

// Registers the commands the main window runs itself, each as a row that runs itself.
void RegisterOwnCommands(TWindowRegistry& registry);

}  // namespace morvell
