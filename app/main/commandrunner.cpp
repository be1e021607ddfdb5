/*
 * Carries out the main window's menu commands in two ways. Run looks up a registered opening.
 * Unless that opening runs itself, Run performs the opening's steps (pausing reading, asking an
 * address, emptying the list, broadcasting, requiring a channel, an extra question) and then opens
 * the window. RunOwn dispatches the commands the main window performs in place; most ask their
 * input, stop reading around the device call and then resume it. RegisterOwnCommands connects the
 * two: it registers each own command as a self-running opening whose opener calls back into the
 * main window. Reading state lives in TfmMain: StopReading reports whether the cycle ran, and
 * ResumeReading restarts it only then.
 */
#include "main/commandrunner.h"

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/channeltexts.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "core/windowregistry.h"
#include "devices/devicecatalogue.h"
#include "io4710.h"
#include "live/livedata.h"
#include "live/livetexts.h"
#include "main/fmmmain.h"
#include "main/maintexts.h"
#include "ui/getspeed.h"
#include "ui/questions.h"

#include <QAction>

namespace morvell {
namespace {

// Every command here works on the channel held in slot A.
int32_t WorkingChannel() { return ChannelOf(ChannelA); }

// Uses a registered "TGetSpeed" window when there is one. Otherwise it creates a dialog once, with
// the main window passed in, and reuses it on later calls.
TGetSpeed& SpeedDialog() {
  if (auto* dialog = Windows().Find<TGetSpeed>(QStringLiteral("TGetSpeed"))) return *dialog;
  static TGetSpeed* fallback = new TGetSpeed(Windows().MainWindow());
  return *fallback;
}

}  // namespace

// items_ is a reference, so the hash must outlive the runner.
TCommandRunner::TCommandRunner(TfmMain& main, const QHash<TCommand, QAction*>& items)
    : main_(main), items_(items) {}

// A command with no menu item counts as unchecked.
bool TCommandRunner::Checked(TCommand command) const {
  const QAction* item = items_.value(command);
  return item && item->isChecked();
}

// An unknown name does nothing. A self-running opening skips every step and opens with only the
// working channel set.
void TCommandRunner::Run(const QString& name) {
  const TCommandOpening* opening = Windows().Opening(name);
  if (!opening) return;
  if (opening->runsItself) {
    TOpenRequest request;
    request.channel = WorkingChannel();
    Windows().Open(name, request);
    return;
  }
  OpenAfterSteps(name, *opening);
}

// Returns whether the window opened. It returns false when a question was cancelled, the extra
// question refused, or no channel was open.
bool TCommandRunner::OpenAfterSteps(const QString& name, const TCommandOpening& opening) {
  TOpenRequest request;
  request.channel = WorkingChannel();
  bool wasRunning = false;
  // Paused always stops reading. PausedWhileAsking stops it only when devices are listed, and
  // clears the pages. wasRunning records whether to restart afterwards.
  if (opening.reading == TReadingAround::Paused ||
      (opening.reading == TReadingAround::PausedWhileAsking && main_.LiveData().DeviceCount() > 0))
    wasRunning = main_.StopReading(opening.reading == TReadingAround::PausedWhileAsking);
  if (opening.repaint) main_.RepaintNow();
  switch (opening.before) {
    case TBeforeOpen::AskAddress: {
      const auto address = AskDeviceAddress();
      // A cancelled address question puts reading back as it was before returning.
      if (!address) {
        main_.ResumeReading(wasRunning);
        return false;
      }
      request.address = *address;
      main_.RepaintNow();
      break;
    }
    // Stops reading without clearing the pages, forgets it and empties the list. StopReading's
    // result is dropped here, so reading is not restarted by this step.
    case TBeforeOpen::ForgetReading:
      main_.StopReading(false);
      main_.ForgetReading();
      main_.LiveData().Clear();
      main_.ShowDeviceCount();
      break;
    case TBeforeOpen::Broadcast:
      request.address = 0xFF;
      break;
    case TBeforeOpen::NeedsChannel:
      if (!RequireAnyChannel()) return false;
      break;
    case TBeforeOpen::Nothing:
      break;
  }
  // The optional extra question may fill in the request. A refusal restarts reading the same way a
  // cancelled address does.
  if (opening.ask && !opening.ask(request)) {
    main_.ResumeReading(wasRunning);
    return false;
  }
  // Stops reading only now that the device is chosen, and keeps the pages.
  if (opening.reading == TReadingAround::PausedAfterAsking) wasRunning = main_.StopReading(false);
  // The opening's extra values are copied into the request; QHash::insert replaces a key that is
  // already present.
  for (auto it = opening.extra.constBegin(); it != opening.extra.constEnd(); ++it) request.extra.insert(it.key(), it.value());
  const bool opened = Windows().Open(name, request);
  // Reading restarts whether or not Open succeeded.
  main_.ResumeReading(wasRunning);
  return opened;
}

// Several commands share one handler, which gets a flag or the command itself. Commands not listed
// here do nothing.
void TCommandRunner::RunOwn(TCommand command) {
  switch (command) {
    case TCommand::SetSensor: return SetSensorClick();
    case TCommand::DeleteSensor: return DeleteSensorClick();
    case TCommand::DeleteAllSensors: return DeleteAllSensorsClick();
    case TCommand::FixData: return FixDataClick();
    case TCommand::CanalSpeed: return CanalSpeedClick();
    case TCommand::SetAddress: return SetAddressClick();
    case TCommand::ChangeAddress: return ChangeAddressClick();
    case TCommand::GetAddress: return GetAddressClick();
    case TCommand::SetpointPassword: return PasswordClick(true);
    case TCommand::DropPassword: return PasswordClick(false);
    case TCommand::ReadPeriod: return ReadPeriodClick();
    case TCommand::DataMask: return DataMaskClick();
    case TCommand::SummerTimeCorrection: return SummerTimeClick();
    case TCommand::RtcConstant:
    case TCommand::BuildPass:
    case TCommand::BuildSleep: return SettingNumberClick(command);
    case TCommand::WriteTU: return WriteTUClick();
    case TCommand::ClearLatchTU:
    case TCommand::ClearProcessorError: return PendingCommandClick(command);
    default:
      return;
  }
}

// The list must match RunOwn's switch: a command listed here but missing there would register and
// then do nothing. The opener captures the registry by reference and returns false while no
// "TfmMain" is registered.
void RegisterOwnCommands(TWindowRegistry& registry) {
  const TCommand own[] = {TCommand::SetSensor,     TCommand::DeleteSensor,     TCommand::DeleteAllSensors,
                          TCommand::FixData,       TCommand::CanalSpeed,       TCommand::SetAddress,
                          TCommand::ChangeAddress, TCommand::GetAddress,       TCommand::SetpointPassword,
                          TCommand::DropPassword,  TCommand::ReadPeriod,       TCommand::DataMask,
                          TCommand::SummerTimeCorrection, TCommand::RtcConstant, TCommand::BuildPass,
                          TCommand::BuildSleep,    TCommand::WriteTU,          TCommand::ClearLatchTU,
                          TCommand::ClearProcessorError};
  // One opening marked runsItself serves every own command, so Run opens these commands directly.
  TCommandOpening itself;
  itself.runsItself = true;
  for (const TCommand command : own) {
    registry.RegisterCommand(CommandName(command), [&registry, command](const TOpenRequest&) {
      auto* main = registry.Find<TfmMain>(QStringLiteral("TfmMain"));
      if (!main) return false;
      main->RunOwnCommand(command);
      return true;
    }, itself);
  }
}

// Identifies the device before adding it. A device already in the list is refused with a message.
void TCommandRunner::SetSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  const auto identity = IdentifyWaiting(WorkingChannel(), *address);
  if (!identity) {
    MsgNoAnswer(*address);
    return;
  }
  if (!main_.LiveData().AddIdentified(WorkingChannel(), *address, *identity)) {
    MsgDeviceAlreadyListed(*address);
    return;
  }
  main_.ShowDeviceCount();
}

// Stops reading, clearing the pages, only when something is listed. It restarts only if reading
// ran and devices remain. For example, removing the only device leaves reading off.
void TCommandRunner::DeleteSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  const bool wasRunning = main_.LiveData().DeviceCount() > 0 && main_.StopReading(true);
  if (!main_.LiveData().RemoveDevice(WorkingChannel(), *address)) MsgDeviceNotListed(*address);
  main_.ShowDeviceCount();
  main_.ResumeReading(wasRunning && main_.LiveData().DeviceCount() > 0);
}

// Reading is not resumed. The devices panel is blanked with a space.
void TCommandRunner::DeleteAllSensorsClick() {
  main_.StopReading(true);
  main_.ForgetReading();
  main_.LiveData().Clear();
  main_.SetStatusText(TStatusPanel::Devices, QStringLiteral(" "));
}

// Sent to address 0xFF with the stored summer-time setting, without stopping reading.
void TCommandRunner::FixDataClick() {
  const int32_t channel = WorkingChannel();
  const int32_t summer = settings::AllowWinterSummerTimestampCorrection.Read();
  CallWaiting<int32_t>([channel, summer] { return ipcFixDataTM(channel, 0xFF, summer); });
}

// A speed of 0 means the dialog was cancelled. Only a reply of 1 shows the channel state and
// stores the speed as port A's speed.
void TCommandRunner::CanalSpeedClick() {
  if (!RequireAnyChannel()) return;
  const bool wasRunning = main_.StopReading(false);
  const TSpeedChoice choice = SpeedDialog().Ask(Utf8(texts::kSetDeviceSpeedCaption), WorkingChannel());
  if (choice.speed != 0) {
    main_.RepaintNow();
    const int32_t channel = WorkingChannel();
    const int32_t both = choice.bothChannels ? 1 : 0;
    if (CallWaiting<int32_t>([channel, speed = choice.speed, both] { return ipcSetCanalSpeed(channel, speed, both); }) == 1) {
      ShowChannelState(WorkingChannel(), false);
      settings::ComPortSpeedA.Write(static_cast<int32_t>(choice.speed));
    }
  }
  main_.ResumeReading(wasRunning);
}

void TCommandRunner::SetAddressClick() {
  // The address to give is always typed: a remembered one is never reused here.
  const auto address = AskNewAddress();
  if (!address) return;
  main_.RepaintNow();
  const bool wasRunning = main_.StopReading(false);
  const int32_t channel = WorkingChannel();
  // Sent with 0xFF as the current address, because no old address is asked.
  const int next = *address;
  if (CallWaiting<int32_t>([channel, next] { return ipcChangeAddress(channel, 0xFF, next); }) == 1)
    MsgNewAddressGiven(*address);
  else
    MsgAddressNotSet();
  main_.ResumeReading(wasRunning);
}

// A failed change is reported against the new address.
void TCommandRunner::ChangeAddressClick() {
  const auto addresses = AskOldAndNewAddress();
  if (!addresses) return;
  main_.RepaintNow();
  const bool wasRunning = main_.StopReading(false);
  const int32_t channel = WorkingChannel();
  const auto [from, to] = *addresses;
  if (CallWaiting<int32_t>([channel, from = from, to = to] { return ipcChangeAddress(channel, from, to); }) != 1) MsgNoAnswer(to);
  main_.ResumeReading(wasRunning);
}

// Asked at 0xFF. A reply of 0x12 is shown as 0012 between the prefix and the suffix.
void TCommandRunner::GetAddressClick() {
  if (!RequireAnyChannel()) return;
  const int32_t channel = WorkingChannel();
  const auto address = CallWaiting<std::optional<uint16_t>>([channel]() -> std::optional<uint16_t> {
    uint16_t a = 0;
    if (kvGetAddress(channel, 0xFF, &a) != 1) return std::nullopt;
    return a;
  });
  if (!address) {
    MsgNoAnswer(0xFF);
    return;
  }
  Messages().ShowInfo(Utf8(maintexts::kDeviceAddressPrefix) + HexText(*address, 4) + Utf8(maintexts::kHexSuffix));
}

// The setpoint password is written only after the device answers a presence check; the drop
// password skips that check. Cancelling the password question reports a refusal.
void TCommandRunner::PasswordClick(bool setpoints) {
  const auto address = AskDeviceAddress();
  if (!address) return;
  main_.RepaintNow();
  const bool wasRunning = main_.StopReading(false);
  const int32_t channel = WorkingChannel();
  if (!setpoints || CheckPresent(channel, *address)) {
    const auto passwords = AskOldAndNewPassword();
    if (!passwords) {
      MsgPasswordRefused();
    } else {
      const int at = *address;
      const auto [old, next] = *passwords;
      const int32_t written = CallWaiting<int32_t>([setpoints, channel, at, old = old, next = next] {
        return setpoints ? ipcSetPasswordStatus(channel, at, old, next) : ipcSetPasswordDrop(channel, at, old, next);
      });
      // A password cannot be read back: the change counts once the device
      // acknowledged the write and still answers afterwards.
      const bool present = CallWaiting<int32_t>([channel, at] { return ipcCheckPresent(channel, at); }) == 1;
      // Silence is reported before a failed write. So a device that rejects the write and then
      // stops answering gets the no-answer message.
      if (!present)
        MsgNoAnswer(*address);
      else if (written != 1)
        MsgWrongPassword(*address);
      else
        MsgPasswordChanged(Utf8(setpoints ? maintexts::kSetpointPasswordText : maintexts::kDropPasswordText));
    }
  }
  main_.ResumeReading(wasRunning);
}

// Stored and applied to the reading cycle at once, without stopping it.
void TCommandRunner::ReadPeriodClick() {
  const auto value = AskSettingNumber(maintexts::kReadPeriodCaption, maintexts::kReadPeriodLabel, settings::SleepRead);
  if (!value) return;
  settings::SleepRead.Write(*value);
  main_.LiveData().SetPause(*value);
}

// Reading is stopped while the mask is stored and applied to every listed device, then restarted
// if it had been running.
void TCommandRunner::DataMaskClick() {
  const auto mask = AskDataMask();
  if (!mask) return;
  const bool wasRunning = main_.StopReading(false);
  settings::ReadDataMask.Write(static_cast<int32_t>(*mask));
  main_.LiveData().SetMaskForAll(*mask);
  main_.ResumeReading(wasRunning);
}

// Stores the item's current check state as 1 or 0.
void TCommandRunner::SummerTimeClick() {
  settings::AllowWinterSummerTimestampCorrection.Write(Checked(TCommand::SummerTimeCorrection) ? 1 : 0);
}

// Any command other than RtcConstant and BuildPass uses the build period setting. A cancelled
// question writes nothing.
void TCommandRunner::SettingNumberClick(TCommand command) {
  struct TUse {
    const char* caption;
    const char* label;
    const settings::TIntKey* key;
  };
  const TUse use = command == TCommand::RtcConstant
                       ? TUse{maintexts::kRtcConstantCaption, maintexts::kRtcConstantLabel, &settings::ConstantRTC}
                   : command == TCommand::BuildPass
                       ? TUse{maintexts::kPassCountCaption, maintexts::kPassCountLabel, &settings::BuildPass}
                       : TUse{maintexts::kBuildPeriodCaption, maintexts::kBuildPeriodLabel, &settings::BuildSleep};
  const auto value = AskSettingNumber(use.caption, use.label, *use.key);
  if (value) use.key->Write(*value);
}

void TCommandRunner::WriteTUClick() { settings::WriteTU.Write(Checked(TCommand::WriteTU)); }

// While reading is wanted, the clear is handed to the live data as a pending command, and an error
// is shown when it cannot be added. Otherwise the address is asked and presence checked, and the
// clear is sent directly with its result ignored.
void TCommandRunner::PendingCommandClick(TCommand command) {
  const bool latch = command == TCommand::ClearLatchTU;
  if (main_.ReadingWanted()) {
    if (!main_.LiveData().AddPendingCommand(latch ? kPendingClearLatchTU : kPendingClearProcessorError))
      Messages().ShowError(QString::fromUtf8(livetexts::kPendingNoDevice));
    return;
  }
  const auto address = AskDeviceAddress();
  if (!address) return;
  main_.RepaintNow();
  const int32_t channel = WorkingChannel();
  const int at = *address;
  if (!CheckPresent(channel, at)) return;
  CallWaiting<int32_t>([latch, channel, at] { return latch ? ipcClearRegTU(channel, at) : ipcClearError(channel, at); });
}

}  // namespace morvell
