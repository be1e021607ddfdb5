/*
 * Registers the two clock windows under their class names with factories that build them on the
 * main window, then the three commands that find those windows in the registry and open them for
 * the requested channel and address. Each command is registered with its opening options.
 */
#include "config/clockwindows.h"

#include "config/fmmsensortime.h"
#include "config/fmmsynktime.h"
#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"

namespace morvell {

void RegisterClockWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmSensorTime"), [](QWidget* main) { return new TfmSensorTime(main); });
  registry.RegisterWindow(QStringLiteral("TfmSynkTime"), [](QWidget* main) { return new TfmSynkTime(main); });
  // Fails when the window is missing or the request carries no device identity; reading is paused
  // while the device is asked whether it supports clock correction.
  registry.RegisterCommand(CommandName(TCommand::ClockCorrection), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmSensorTime>(QStringLiteral("TfmSensorTime"));
    return window && r.identity && window->OpenForDevice(r.channel, r.address, *r.identity);
  }, TCommandOpening{.reading = TReadingAround::PausedWhileAsking, .ask = AskDeviceStep(TCapability::ClockCorrection)});
  // Both synchronisation commands share one handler and differ only in opening: one asks the
  // device for the second-sync capability, the broadcast one runs the broadcast step before
  // opening.
  const std::pair<TCommand, TCommandOpening> syncs[] = {
      {TCommand::SecondSync, {.ask = AskDeviceStep(TCapability::SecondSync)}},
      {TCommand::SecondSyncBroadcast, {.before = TBeforeOpen::Broadcast}}};
  for (const auto& [command, opening] : syncs) {
    // The registry is captured by reference, so it must outlive every handler registered here.
    registry.RegisterCommand(CommandName(command), [&registry](const TOpenRequest& r) {
      auto* window = registry.Find<TfmSynkTime>(QStringLiteral("TfmSynkTime"));
      return window && window->OpenForDevice(r.channel, r.address);
    }, opening);
  }
}

}  // namespace morvell
