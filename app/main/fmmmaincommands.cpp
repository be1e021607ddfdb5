// The commands of the main window's menus: those it runs itself, and the
// steps before a window of another part of the program opens.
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
#include "main/fmmmain.h"
#include "main/maintexts.h"
#include "main/questions.h"

#include <QAction>

namespace morvell {
namespace {

// Turns the UTF-8 text constants into QString for the captions and messages below.
QString Tr(const char* text) { return QString::fromUtf8(text); }

// The channel each command in this file uses unless a device choice supplies another. It is read
// anew on every call, so a channel change made between commands is picked up.
int32_t WorkingChannel() { return ChannelOf(ChannelA); }

// Maps the commands that need a device with a given capability to that capability. Any other
// command gets nullopt, which sends RunWindowCommand to its last branch.
std::optional<TCapability> CapabilityOf(TCommand c) {
  switch (c) {
    case TCommand::Journals: return TCapability::Journals;
    case TCommand::ClockCorrection: return TCapability::ClockCorrection;
    case TCommand::Tariffs: return TCapability::Tariffs;
    case TCommand::SensorConfig: return TCapability::SensorConfig;
    case TCommand::SecondSync: return TCapability::SecondSync;
    case TCommand::ProfilesConfig: return TCapability::ProfilesConfig;
    default: return std::nullopt;
  }
}

// Lists the commands whose window needs only a typed address on the working channel.
// RunWindowCommand checks this before CapabilityOf, so a command listed here never reaches the
// capability choice.
bool AsksAddressFirst(TCommand c) {
  switch (c) {
    case TCommand::RK3741:
    case TCommand::RK3742:
    case TCommand::RK3743:
    case TCommand::RK3747:
    case TCommand::RK3750:
    case TCommand::RK3751:
    case TCommand::RK3760:
    case TCommand::RK3758:
    case TCommand::DeviceType:
    case TCommand::AverageValues:
    case TCommand::HexChecksum:
    case TCommand::AveragedData:
    case TCommand::CalibrateRTC:
    case TCommand::Coefficients:
      return true;
    default:
      return false;
  }
}

// Uses the registered TGetSpeed window when there is one. Otherwise it creates a TGetSpeed on the
// main window on the first call and returns that same object on every later call.
TGetSpeed& SpeedDialog() {
  if (auto* dialog = Windows().Find<TGetSpeed>(QStringLiteral("TGetSpeed"))) return *dialog;
  static TGetSpeed* fallback = new TGetSpeed(Windows().MainWindow());
  return *fallback;
}

}  // namespace

// Opens the registered window of a command after the steps that command needs. Returns false when
// nothing is registered under the name or a question is cancelled; otherwise returns what
// Windows().Open returns. SpeedTest opens the ChannelTest window, so both depend on the
// ChannelTest registration.
bool TfmMain::RunWindowCommand(TCommand c) {
  const QString name = CommandName(c == TCommand::SpeedTest ? TCommand::ChannelTest : c);
  if (!Windows().HasCommand(name)) return false;
  TOpenRequest request;
  request.channel = WorkingChannel();
  // Stays false unless a branch below stops the cycle itself, so the ResumeReading calls restart
  // only what this method stopped.
  bool wasRunning = false;
  if (AsksAddressFirst(c)) {
    const auto address = AskDeviceAddress();
    if (!address) return false;
    request.address = *address;
    // Draws the window once the address question has closed, before the opening step takes the
    // line.
    RepaintNow();
  } else if (const auto capability = CapabilityOf(c)) {
    // ClockCorrection stops the cycle, clearing the display, only when devices are listed. With an
    // empty list the cycle is left as it is.
    if (c == TCommand::ClockCorrection && liveData_->DeviceCount() > 0) wasRunning = StopReading(true);
    if (c == TCommand::Tariffs) RepaintNow();
    const auto choice = AskDeviceFor(*capability);
    // On cancel this resumes whatever was stopped above; by this point only ClockCorrection can
    // have stopped it.
    if (!choice) {
      ResumeReading(wasRunning);
      return false;
    }
    request.channel = choice->channel;
    request.address = choice->address;
    request.identity = choice->identity;
    // Journals stops reading without clearing the display, and only after a device was chosen. It
    // also passes 4 under the key "journal".
    if (c == TCommand::Journals) {
      wasRunning = StopReading(false);
      request.extra.insert(QStringLiteral("journal"), 4);
    }
  } else {
    switch (c) {
      // FindDevices repaints first and then shares the reset with the test commands: stop, drop
      // the wish to read, empty the list and show the new count. wasRunning stays false here, so
      // reading is not resumed after these windows.
      case TCommand::FindDevices:
        RepaintNow();
        [[fallthrough]];
      case TCommand::ChannelTest:
      case TCommand::SpeedTest:
      case TCommand::Ping:
        StopReading(false);
        readingWanted_ = false;
        liveData_->Clear();
        ShowDeviceCount();
        break;
      // Build4710 stops reading without clearing, and reading resumes right after the window
      // opens.
      case TCommand::Build4710:
        wasRunning = StopReading(false);
        break;
      case TCommand::SecondSyncBroadcast:
        // SecondSyncBroadcast asks nothing and targets address 0xFF on the working channel.
        request.address = 0xFF;
        break;
      case TCommand::ButtonMonitor:
        // ButtonMonitor opens only when RequireAnyChannel agrees; otherwise it returns false
        // without opening.
        if (!RequireAnyChannel()) return false;
        break;
      default:
        break;
    }
  }
  const bool opened = Windows().Open(name, request);
  // Resumes reading whether or not the window opened.
  ResumeReading(wasRunning);
  return opened;
}

// Opens by command name without checking registration. Every caller in this file checks HasCommand
// before it gets here.
void TfmMain::OpenWithRequest(TCommand command, const TOpenRequest& request) {
  Windows().Open(CommandName(command), request);
}

// Adds the typed address on the working channel to the reading list without stopping the cycle.
// The AddResult picks one of three outcomes: a no-answer message, an already-listed message, or a
// refreshed device count.
void TfmMain::SetSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  switch (liveData_->AddDevice(WorkingChannel(), *address)) {
    case TAddResult::NoAnswer:
      MsgNoAnswer(*address);
      return;
    case TAddResult::AlreadyListed:
      MsgDeviceAlreadyListed(*address);
      return;
    case TAddResult::Added:
      ShowDeviceCount();
      return;
  }
}

void TfmMain::DeleteSensorClick() {
  const auto address = AskDeviceAddress();
  if (!address) return;
  // The && short-circuits, so with an empty list StopReading is never called and wasRunning is
  // false.
  const bool wasRunning = liveData_->DeviceCount() > 0 && StopReading(true);
  // An address that was not listed gets a message, but the count below is still refreshed.
  if (!liveData_->RemoveDevice(WorkingChannel(), *address)) MsgDeviceNotListed(*address);
  ShowDeviceCount();
  // Reading resumes only if it was running and at least one device remains. Removing the last
  // device leaves the cycle stopped.
  ResumeReading(wasRunning && liveData_->DeviceCount() > 0);
}

// Unlike the reset in RunWindowCommand, this one blanks status panel 2 instead of showing the
// device count.
void TfmMain::DeleteAllSensorsClick() {
  StopReading(true);
  readingWanted_ = false;
  liveData_->Clear();
  SetPanel(2, QStringLiteral(" "), "navy");
}

// Sends to address 0xFF on the working channel, passing the summer-time correction setting as it
// reads now; reading is not stopped.
void TfmMain::FixDataClick() {
  ipcFixDataTM(WorkingChannel(), 0xFF, settings::AllowWinterSummerTimestampCorection.Read());
}

void TfmMain::CanalSpeedClick() {
  if (!RequireAnyChannel()) return;
  const bool wasRunning = StopReading(false);
  const TSpeedChoice choice = SpeedDialog().Ask(Tr(texts::kSetDeviceSpeedCaption), WorkingChannel());
  // A speed of 0 from the dialog sends nothing, and only the resume below runs.
  if (choice.speed != 0) {
    RepaintNow();
    // Only a result of 1 counts as success. Then the channel state is shown and the speed is
    // stored as channel A's port speed; on any other result the stored speed keeps its old value.
    if (ipcSetCanalSpeed(WorkingChannel(), choice.speed, choice.bothChannels ? 1 : 0) == 1) {
      ShowChannelState(WorkingChannel(), false);
      settings::ComPortSpeedA.Write(static_cast<int32_t>(choice.speed));
    }
  }
  ResumeReading(wasRunning);
}

// The warning comes before the address question. Cancelling either one ends without opening
// anything.
void TfmMain::SetProtocolClick() {
  if (!Windows().HasCommand(CommandName(TCommand::SetProtocol))) return;
  const TBoxAnswer answer = Messages().SystemBox(Tr(maintexts::kProtocolWarningCaption),
                                                 Tr(maintexts::kProtocolWarning), TBoxButtons::OkCancel,
                                                 TBoxIcon::Warning);
  if (answer != TBoxAnswer::Ok) return;
  const auto address = AskDeviceAddress();
  if (!address) return;
  TOpenRequest request;
  request.channel = WorkingChannel();
  request.address = *address;
  OpenWithRequest(TCommand::SetProtocol, request);
}

void TfmMain::SetAddressClick() {
  // The address to give is always typed: a remembered one is never reused here.
  const auto address = AskNewAddress();
  if (!address) return;
  RepaintNow();
  const bool wasRunning = StopReading(false);
  // Only a result of 1 counts as the address being given.
  if (ipcChangeAddress(WorkingChannel(), 0xFF, *address) == 1)
    MsgNewAddressGiven(*address);
  else
    MsgAddressNotSet();
  ResumeReading(wasRunning);
}

// When the change fails, the no-answer message names the new address, not the old one.
void TfmMain::ChangeAddressClick() {
  const auto addresses = AskOldAndNewAddress();
  if (!addresses) return;
  RepaintNow();
  const bool wasRunning = StopReading(false);
  if (ipcChangeAddress(WorkingChannel(), addresses->first, addresses->second) != 1) MsgNoAnswer(addresses->second);
  ResumeReading(wasRunning);
}

// Reads the address from 0xFF without stopping the cycle, and shows it through HexText with width
// 4 between the prefix and suffix texts.
void TfmMain::GetAddressClick() {
  if (!RequireAnyChannel()) return;
  uint16_t address = 0;
  if (kvGetAddress(WorkingChannel(), 0xFF, &address) != 1) {
    MsgNoAnswer(0xFF);
    return;
  }
  Messages().ShowInfo(Tr(maintexts::kDeviceAddressPrefix) + HexText(address, 4) + Tr(maintexts::kHexSuffix));
}

// setpoints picks which password is changed. Only the setpoint path checks the device is present
// before asking for passwords; the drop path goes straight to the question.
void TfmMain::PasswordClick(bool setpoints) {
  const auto address = AskDeviceAddress();
  if (!address) return;
  RepaintNow();
  const bool wasRunning = StopReading(false);
  const int32_t channel = WorkingChannel();
  if (!setpoints || CheckPresent(channel, *address)) {
    const auto passwords = AskOldAndNewPassword();
    if (!passwords) {
      // Cancelling the password question shows the refusal message instead of returning silently.
      MsgPasswordRefused();
    } else {
      const int32_t written = setpoints
                                  ? ipcSetPasswordStatus(channel, *address, passwords->first, passwords->second)
                                  : ipcSetPasswordDrop(channel, *address, passwords->first, passwords->second);
      // A password cannot be read back: the change counts once the device
      // acknowledged the write and still answers afterwards.
      const bool present = ipcCheckPresent(channel, *address) == 1;
      // A device that no longer answers is reported as no answer even when the write returned 1. A
      // wrong password is reported only for a device that still answers.
      if (!present)
        MsgNoAnswer(*address);
      else if (written != 1)
        MsgWrongPassword(*address);
      else
        MsgPasswordChanged(Tr(setpoints ? maintexts::kSetpointPasswordText : maintexts::kDropPasswordText));
    }
  }
  ResumeReading(wasRunning);
}

// The new period is stored and handed to the cycle at once, without stopping it.
void TfmMain::ReadPeriodClick() {
  const auto value = AskSettingNumber(maintexts::kReadPeriodCaption, maintexts::kReadPeriodLabel, settings::SleepRead);
  if (!value) return;
  settings::SleepRead.Write(*value);
  liveData_->SetPause(*value);
}

// The new mask is stored and set on every listed device while reading is stopped, then reading
// resumes.
void TfmMain::DataMaskClick() {
  const auto mask = AskDataMask();
  if (!mask) return;
  const bool wasRunning = StopReading(false);
  settings::ReadDataMask.Write(static_cast<int32_t>(*mask));
  liveData_->SetMaskForAll(*mask);
  ResumeReading(wasRunning);
}

// A checkable action has already toggled by the time it triggers, so isChecked is the new state,
// stored as 1 or 0.
void TfmMain::SummerTimeClick() {
  settings::AllowWinterSummerTimestampCorection.Write(summerTimeItem_->isChecked() ? 1 : 0);
}

// Any command other than RtcConstant or BuildPass falls through to the build-period setting.
void TfmMain::SettingNumberClick(TCommand command) {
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
  // A cancelled question leaves the setting unchanged.
  if (value) use.key->Write(*value);
}

void TfmMain::WriteTUClick() { settings::WriteTU.Write(writeTUItem_->isChecked()); }

// While reading is wanted, the clear is queued in the live data cycle and no address is asked.
// Otherwise the command asks an address, checks presence and sends the clear directly.
void TfmMain::PendingCommandClick(TCommand command) {
  const bool latch = command == TCommand::ClearLatchTU;
  if (readingWanted_) {
    liveData_->AddPendingCommand(latch ? kPendingClearLatchTU : kPendingClearProcessorError);
    return;
  }
  const auto address = AskDeviceAddress();
  if (!address) return;
  RepaintNow();
  if (!CheckPresent(WorkingChannel(), *address)) return;
  if (latch)
    ipcClearRegTU(WorkingChannel(), *address);
  else
    ipcClearError(WorkingChannel(), *address);
}

// Returns nullopt when the command is unregistered, when the address question is cancelled, or
// when the type read fails (that case also shows a message). Otherwise returns a request carrying
// the identity read from the device.
std::optional<TOpenRequest> TfmMain::IdentifiedRequest(TCommand command) {
  if (!Windows().HasCommand(CommandName(command))) return std::nullopt;
  const auto address = AskDeviceAddress();
  if (!address) return std::nullopt;
  RepaintNow();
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

void TfmMain::TUButtonClick() {
  auto request = IdentifiedRequest(TCommand::ButtonTU);
  if (!request) return;
  const TSensorType& identity = *request->identity;
  // Models 18 and 05 get the newer window. Older devices instead also receive their telecontrol
  // count.
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1;
  request->extra.insert(QStringLiteral("newWindow"), newer);
  if (!newer) request->extra.insert(QStringLiteral("telecontrol"), identity.telecontrolCount);
  OpenWithRequest(TCommand::ButtonTU, *request);
}

void TfmMain::SetpointsButtonClick() {
  auto request = IdentifiedRequest(TCommand::ButtonSetpoints);
  if (!request) return;
  const TSensorType& identity = *request->identity;
  // The setpoint window counts more models as newer than the TU window does: 06 and 517 as well.
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1 ||
                     Is4710Model06(&identity, 0) == 1 || Is517Model(&identity, 0) == 1;
  request->extra.insert(QStringLiteral("newWindow"), newer);
  OpenWithRequest(TCommand::ButtonSetpoints, *request);
}

// Only CurveConfig repaints. A model-18 device is accepted for CurveConfig without CheckVariant,
// but every accepted device must still pass CheckCurveSupport.
void TfmMain::CurveClick(TCommand command) {
  if (!Windows().HasCommand(CommandName(command))) return;
  const auto address = AskDeviceAddress();
  if (!address) return;
  if (command == TCommand::CurveConfig) RepaintNow();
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

// Builds the same request as IdentifiedRequest but without the repaint before the type read.
void TfmMain::PhaseLogClick() {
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
