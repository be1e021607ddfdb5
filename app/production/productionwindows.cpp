/*
 * Registers the production windows by name, and the commands that reach them. Each window gets a
 * factory lambda taking the main widget. Each window command finds its window by the same name and
 * opens it, and returns false when the window is missing or refuses to open. TCommandOpening picks
 * what runs first: an address prompt, the identified-device prompt, or AskProtocolChange's warning
 * and address prompt. The checksum command opens no window; it runs TCheckCalcCRC inside
 * CallWaiting and shows the resulting text in a system box.
 */
#include "production/productionwindows.h"

#include "core/commandtable.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "production/accuracy/fmmaverval.h"
#include "production/accuracy/fmmdart.h"
#include "production/accuracy/mphasetestarchive.h"
#include "production/coefficienteditor/fmmk.h"
#include "production/productiontexts.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "production/sensorbuild/fmmsensorbuild.h"
#include "production/service/checksumcheck.h"
#include "production/service/fmmsetprotocol.h"
#include "ui/questions.h"

namespace morvell {
namespace {

// The protocol is changed only after the warning is answered OK, at an asked address.
bool AskProtocolChange(TOpenRequest& request) {
  // OK and Cancel buttons with a warning icon. Closing the box any other way also counts as not
  // OK.
  const TBoxAnswer answer = Messages().SystemBox(Utf8(servicetexts::kProtocolWarningCaption),
                                                 Utf8(servicetexts::kProtocolWarning), TBoxButtons::OkCancel,
                                                 TBoxIcon::Warning);
  if (answer != TBoxAnswer::Ok) return false;
  // An empty answer means the prompt was cancelled. The request is then left unchanged and the
  // command does not run.
  const auto address = AskDeviceAddress();
  if (!address) return false;
  request.address = *address;
  return true;
}

}  // namespace

void RegisterProductionWindows(TWindowRegistry& registry) {
  // These names must match the ones Find uses in the commands below. If they differ, Find yields
  // null and the command returns false.
  registry.RegisterWindow(QStringLiteral("TfmSetProtocol"), [](QWidget* main) { return new TfmSetProtocol(main); });
  registry.RegisterWindow(QStringLiteral("TfmCalibratorRTC"), [](QWidget* main) { return new TfmCalibratorRTC(main); });
  registry.RegisterWindow(QStringLiteral("TfmK"), [](QWidget* main) { return new TfmK(main); });
  registry.RegisterWindow(QStringLiteral("TfmmAvVal"), [](QWidget* main) { return new TfmmAvVal(main); });
  registry.RegisterWindow(QStringLiteral("TfmDART"), [](QWidget* main) { return new TfmDART(main); });
  registry.RegisterWindow(QStringLiteral("TfmPhaseTestArchive"), [](QWidget* main) { return new TfmPhaseTestArchive(main); });
  RegisterSensorBuildWindow(registry);
  // Every command lambda captures the registry by reference, so the registry must outlive the
  // commands it holds.
  registry.RegisterCommand(CommandName(TCommand::AverageValues), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmmAvVal>(QStringLiteral("TfmmAvVal"));
    return window && window->Open(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
  // Ignores the request entirely and asks for nothing before opening.
  registry.RegisterCommand(CommandName(TCommand::CompareReference), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmDART>(QStringLiteral("TfmDART"));
    return window && window->Open();
  });
  registry.RegisterCommand(CommandName(TCommand::PhaseLog), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmPhaseTestArchive>(QStringLiteral("TfmPhaseTestArchive"));
    return window && window->Open(r.channel, r.address);
  }, TCommandOpening{.ask = AskIdentifiedDevice});
  registry.RegisterCommand(CommandName(TCommand::Coefficients), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmK>(QStringLiteral("TfmK"));
    return window && window->ShowFromDevice(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});

  // Runs only after AskProtocolChange has returned true, so r.address is the address typed after
  // the warning.
  registry.RegisterCommand(CommandName(TCommand::SetProtocol), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmSetProtocol>(QStringLiteral("TfmSetProtocol"));
    return window && window->Open(r.channel, r.address);
  }, TCommandOpening{.ask = AskProtocolChange});
  registry.RegisterCommand(CommandName(TCommand::CalibrateRTC), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmCalibratorRTC>(QStringLiteral("TfmCalibratorRTC"));
    return window && window->OpenInteractive(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
  // The firmware checksum check runs itself: its text in a system box.
  registry.RegisterCommand(CommandName(TCommand::HexChecksum), [](const TOpenRequest& r) {
    // Copies channel and address into locals so the waiting call captures plain values, not a
    // reference to the request.
    const int32_t channel = r.channel;
    const int address = r.address;
    const QString text = CallWaiting<QString>([channel, address] {
      TCheckCalcCRC check(channel, address);
      check.Run();
      return check.Text();
    });
    Messages().SystemBox(Utf8(servicetexts::kChecksumCaption), text, TBoxButtons::Ok, TBoxIcon::Information);
    // Returns true even when the check did not match, because the outcome is carried by the text
    // shown.
    return true;
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
