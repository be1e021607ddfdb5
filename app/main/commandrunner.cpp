#include "main/commandrunner.h"

#include "core/channelslots.h"
#include "core/channelstate.h"
#include "core/channeltexts.h"
#include "core/getspeed.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "core/commandtable.h"
#include "devices/devicecatalogue.h"
#include "main/devicechoice.h"
#include "core/mainwindowservice.h"
#include "core/utf8text.h"
#include "live/livedata.h"
#include "live/livetexts.h"
#include "main/maintexts.h"
#include "main/commandopening.h"
#include "main/questions.h"

#include <QAction>

namespace morvell {
namespace {

int32_t WorkingChannel() { return ChannelOf(ChannelA); }

TGetSpeed& SpeedDialog() {
  if (auto* dialog = Windows().Find<TGetSpeed>(QStringLiteral("TGetSpeed"))) return *dialog;
  static TGetSpeed* fallback = new TGetSpeed(Windows().MainWindow());
  return *fallback;
}

}  // namespace

TCommandRunner::TCommandRunner(TMainWindowService& main, const QHash<TCommand, QAction*>& items)
    : main_(main), items_(items) {}

bool TCommandRunner::Checked(TCommand command) const {
  const QAction* item = items_.value(command);
  return item && item->isChecked();
}

void TCommandRunner::RunCommand(TCommand command) {
  switch (command) {
    case TCommand::SetSensor: return SetSensorClick();
    case TCommand::DeleteSensor: return DeleteSensorClick();
    case TCommand::DeleteAllSensors: return DeleteAllSensorsClick();
    case TCommand::FixData: return FixDataClick();
    case TCommand::CanalSpeed: return CanalSpeedClick();
    case TCommand::SetProtocol: return SetProtocolClick();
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
    case TCommand::ButtonTU: return TUButtonClick();
    case TCommand::ButtonSetpoints: return SetpointsButtonClick();
    case TCommand::CurveConfig:
    case TCommand::CurveView: return CurveClick(command);
    case TCommand::PhaseLog: return PhaseLogClick();
    default:
      RunWindowCommand(command);
      return;
  }
}

bool TCommandRunner::RunWindowCommand(TCommand c) {
  const QString name = CommandName(c == TCommand::SpeedTest ? TCommand::ChannelTest : c);
  if (!Windows().HasCommand(name)) return false;
  const TCommandOpening& opening = CommandOpening(c);
  TOpenRequest request;
  request.channel = WorkingChannel();
  bool wasRunning = false;
  if (opening.reading == TReadingAround::Paused ||
      (opening.reading == TReadingAround::PausedWhileAsking && main_.LiveData().DeviceCount() > 0))
    wasRunning = main_.StopReading(opening.reading == TReadingAround::PausedWhileAsking);
  if (opening.repaint) main_.RepaintNow();
  switch (opening.before) {
    case TBeforeOpen::AskAddress: {
      const auto address = AskDeviceAddress();
      if (!address) return false;
      request.address = *address;
      main_.RepaintNow();
      break;
    }
    case TBeforeOpen::AskDevice: {
      const auto choice = AskDeviceFor(*opening.capability);
      if (!choice) {
        main_.ResumeReading(wasRunning);
        return false;
      }
      request.channel = choice->channel;
      request.address = choice->address;
      request.identity = choice->identity;
      if (opening.reading == TReadingAround::PausedAfterAsking) wasRunning = main_.StopReading(false);
      if (c == TCommand::Journals) request.extra.insert(QStringLiteral("journal"), 4);
      break;
    }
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
  const bool opened = Windows().Open(name, request);
  main_.ResumeReading(wasRunning);
  return opened;
}

void TCommandRunner::OpenWithRequest(TCommand command, const TOpenRequest& request) {
  Windows().Open(CommandName(command), request);
}

void TCommandRunner::SetSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  switch (main_.LiveData().AddDevice(WorkingChannel(), *address)) {
    case TAddResult::NoAnswer:
      MsgNoAnswer(*address);
      return;
    case TAddResult::AlreadyListed:
      MsgDeviceAlreadyListed(*address);
      return;
    case TAddResult::Added:
      main_.ShowDeviceCount();
      return;
  }
}

void TCommandRunner::DeleteSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  const bool wasRunning = main_.LiveData().DeviceCount() > 0 && main_.StopReading(true);
  if (!main_.LiveData().RemoveDevice(WorkingChannel(), *address)) MsgDeviceNotListed(*address);
  main_.ShowDeviceCount();
  main_.ResumeReading(wasRunning && main_.LiveData().DeviceCount() > 0);
}

void TCommandRunner::DeleteAllSensorsClick() {
  main_.StopReading(true);
  main_.ForgetReading();
  main_.LiveData().Clear();
  main_.SetStatusText(TStatusPanel::Devices, QStringLiteral(" "));
}

void TCommandRunner::FixDataClick() {
  ipcFixDataTM(WorkingChannel(), 0xFF, settings::AllowWinterSummerTimestampCorrection.Read());
}

void TCommandRunner::CanalSpeedClick() {
  if (!RequireAnyChannel()) return;
  const bool wasRunning = main_.StopReading(false);
  const TSpeedChoice choice = SpeedDialog().Ask(Utf8(texts::kSetDeviceSpeedCaption), WorkingChannel());
  if (choice.speed != 0) {
    main_.RepaintNow();
    if (ipcSetCanalSpeed(WorkingChannel(), choice.speed, choice.bothChannels ? 1 : 0) == 1) {
      ShowChannelState(WorkingChannel(), false);
      settings::ComPortSpeedA.Write(static_cast<int32_t>(choice.speed));
    }
  }
  main_.ResumeReading(wasRunning);
}

void TCommandRunner::SetProtocolClick() {
  if (!Windows().HasCommand(CommandName(TCommand::SetProtocol))) return;
  const TBoxAnswer answer = Messages().SystemBox(Utf8(maintexts::kProtocolWarningCaption),
                                                 Utf8(maintexts::kProtocolWarning), TBoxButtons::OkCancel,
                                                 TBoxIcon::Warning);
  if (answer != TBoxAnswer::Ok) return;
  const auto address = AskDeviceAddress();
  if (!address) return;
  TOpenRequest request;
  request.channel = WorkingChannel();
  request.address = *address;
  OpenWithRequest(TCommand::SetProtocol, request);
}

void TCommandRunner::SetAddressClick() {
  // The address to give is always typed: a remembered one is never reused here.
  const auto address = AskNewAddress();
  if (!address) return;
  main_.RepaintNow();
  const bool wasRunning = main_.StopReading(false);
  if (ipcChangeAddress(WorkingChannel(), 0xFF, *address) == 1)
    MsgNewAddressGiven(*address);
  else
    MsgAddressNotSet();
  main_.ResumeReading(wasRunning);
}

void TCommandRunner::ChangeAddressClick() {
  const auto addresses = AskOldAndNewAddress();
  if (!addresses) return;
  main_.RepaintNow();
  const bool wasRunning = main_.StopReading(false);
  if (ipcChangeAddress(WorkingChannel(), addresses->first, addresses->second) != 1) MsgNoAnswer(addresses->second);
  main_.ResumeReading(wasRunning);
}

void TCommandRunner::GetAddressClick() {
  if (!RequireAnyChannel()) return;
  uint16_t address = 0;
  if (kvGetAddress(WorkingChannel(), 0xFF, &address) != 1) {
    MsgNoAnswer(0xFF);
    return;
  }
  Messages().ShowInfo(Utf8(maintexts::kDeviceAddressPrefix) + HexText(address, 4) + Utf8(maintexts::kHexSuffix));
}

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
      const int32_t written = setpoints
                                  ? ipcSetPasswordStatus(channel, *address, passwords->first, passwords->second)
                                  : ipcSetPasswordDrop(channel, *address, passwords->first, passwords->second);
      // A password cannot be read back: the change counts once the device
      // acknowledged the write and still answers afterwards.
      const bool present = ipcCheckPresent(channel, *address) == 1;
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

void TCommandRunner::ReadPeriodClick() {
  const auto value = AskSettingNumber(maintexts::kReadPeriodCaption, maintexts::kReadPeriodLabel, settings::SleepRead);
  if (!value) return;
  settings::SleepRead.Write(*value);
  main_.LiveData().SetPause(*value);
}

void TCommandRunner::DataMaskClick() {
  const auto mask = AskDataMask();
  if (!mask) return;
  const bool wasRunning = main_.StopReading(false);
  settings::ReadDataMask.Write(static_cast<int32_t>(*mask));
  main_.LiveData().SetMaskForAll(*mask);
  main_.ResumeReading(wasRunning);
}

void TCommandRunner::SummerTimeClick() {
  settings::AllowWinterSummerTimestampCorrection.Write(Checked(TCommand::SummerTimeCorrection) ? 1 : 0);
}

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
  if (!CheckPresent(WorkingChannel(), *address)) return;
  if (latch)
    ipcClearRegTU(WorkingChannel(), *address);
  else
    ipcClearError(WorkingChannel(), *address);
}

std::optional<TOpenRequest> TCommandRunner::IdentifiedRequest(TCommand command) {
  if (!Windows().HasCommand(CommandName(command))) return std::nullopt;
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  main_.RepaintNow();
  TSensorType identity{};
  if (ipcGetType(WorkingChannel(), *address, &identity) != 1) {
    MsgNoAnswer(*address);
    return std::nullopt;
  }
  TOpenRequest request;
  request.channel = WorkingChannel();
  request.address = *address;
  request.identity = identity;
  return request;
}

void TCommandRunner::TUButtonClick() {
  auto request = IdentifiedRequest(TCommand::ButtonTU);
  if (!request) return;
  const TSensorType& identity = *request->identity;
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1;
  request->extra.insert(QStringLiteral("newWindow"), newer);
  if (!newer) request->extra.insert(QStringLiteral("telecontrol"), identity.telecontrolCount);
  OpenWithRequest(TCommand::ButtonTU, *request);
}

void TCommandRunner::SetpointsButtonClick() {
  auto request = IdentifiedRequest(TCommand::ButtonSetpoints);
  if (!request) return;
  const TSensorType& identity = *request->identity;
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1 ||
                     Is4710Model06(&identity, 0) == 1 || Is517Model(&identity, 0) == 1;
  request->extra.insert(QStringLiteral("newWindow"), newer);
  OpenWithRequest(TCommand::ButtonSetpoints, *request);
}

void TCommandRunner::CurveClick(TCommand command) {
  if (!Windows().HasCommand(CommandName(command))) return;
  const auto address = AskDeviceAddress();
  if (!address) return;
  if (command == TCommand::CurveConfig) main_.RepaintNow();
  TSensorType identity{};
  if (ipcGetType(WorkingChannel(), *address, &identity) != 1) {
    MsgNoAnswer(*address);
    return;
  }
  const bool accepted = (command == TCommand::CurveConfig && Is4710Model18(&identity, 0) == 1) || CheckVariant(identity);
  if (!accepted || !CheckCurveSupport(identity)) return;
  TOpenRequest request;
  request.channel = WorkingChannel();
  request.address = *address;
  request.identity = identity;
  OpenWithRequest(command, request);
}

void TCommandRunner::PhaseLogClick() {
  if (!Windows().HasCommand(CommandName(TCommand::PhaseLog))) return;
  const auto address = AskDeviceAddress();
  if (!address) return;
  TSensorType identity{};
  if (ipcGetType(WorkingChannel(), *address, &identity) != 1) {
    MsgNoAnswer(*address);
    return;
  }
  TOpenRequest request;
  request.channel = WorkingChannel();
  request.address = *address;
  request.identity = identity;
  OpenWithRequest(TCommand::PhaseLog, request);
}

}  // namespace morvell
