// The commands of the main window's menus: those the window runs itself,
// and the steps before a window of another part of the program opens.
#pragma once

#include "core/commandid.h"
#include "core/windowregistry.h"

#include <QHash>

#include <optional>

class QAction;

namespace morvell {

class TMainWindowService;

class TCommandRunner {
 public:
  // `items`: the window's menu items by command (their checks are read).
  TCommandRunner(TMainWindowService& main, const QHash<TCommand, QAction*>& items);

  // What a click on the command's item does.
  void RunCommand(TCommand command);

 private:
  bool Checked(TCommand command) const;
  bool RunWindowCommand(TCommand command);
  void OpenWithRequest(TCommand command, const TOpenRequest& request);
  void SetSensorClick();
  void DeleteSensorClick();
  void DeleteAllSensorsClick();
  void FixDataClick();
  void CanalSpeedClick();
  void SetProtocolClick();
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
  // Asks the address and reads the identity for a command's window; nothing
  // when the command has no window, the question was cancelled or the device is silent.
  std::optional<TOpenRequest> IdentifiedRequest(TCommand command);
  void TUButtonClick();
  void SetpointsButtonClick();
  void CurveClick(TCommand command);
  void PhaseLogClick();

  TMainWindowService& main_;
  const QHash<TCommand, QAction*>& items_;
};

}  // namespace morvell
