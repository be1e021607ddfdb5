/*
 * Pairs each diagnostics window's factory with one or more named commands in the registry. Each
 * command finds its window through `Find` and returns false when the window is absent or when the
 * channel or address it needs is missing. The converter and bench-test commands fall back to the
 * working channel and pause the live reading cycle while their window is shown. Other commands
 * pass `TCommandOpening` options for the registry to act on before opening: `NeedsChannel`,
 * `ForgetReading` and an alias. As the tests show, windows must be registered and created with
 * `CreateAll` before a command can reach them.
 */
#include "tools/toolwindows.h"

#include "channels/channelslots.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/windowregistry.h"
#include "tools/dllconfig.h"
#include "tools/fmmconverter.h"
#include "tools/fmmgethexcrc.h"
#include "tools/fmmportstat.h"
#include "tools/fmmservernt.h"
#include "tools/fmmtest.h"
#include "tools/fmmtestcanal.h"
#include "tools/fmmtools.h"
#include "tools/fmmusedcomports.h"
#include "tools/fmping.h"
#include "ui/questions.h"

namespace morvell {
namespace {

// The live reading cycle is paused while `show` runs and resumed afterwards.
template <class F>
void WithReadingPaused(F&& show) {
  // With no main window service, `wasRunning` is false and nothing is stopped or resumed.
  // Otherwise the return of `StopReading` is handed back to `ResumeReading`, so a cycle that was
  // not running is not started afterwards.
  TMainWindowService* main = MainWindowService();
  const bool wasRunning = main && main->StopReading(false);
  show();
  if (main) main->ResumeReading(wasRunning);
}

// The request's channel, else the working channel (its absence told).
int32_t ChannelFor(const TOpenRequest& r) {
  // -1 in the request means no channel was given.
  if (r.channel != -1) return r.channel;
  // When `RequireWorkingChannel` fails the result is -1, and every caller then returns false
  // without opening its window.
  return RequireWorkingChannel() ? ChannelOf(ChannelA) : -1;
}

}  // namespace

void RegisterToolWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmmDllConfig"),
                          [](QWidget* main) { return new TfmmDllConfig(main, [] { return AskDeviceAddress(); }); });
  // The lambda captures the registry by reference, so the registry must outlive every command it
  // stores; the same holds for all commands below.
  registry.RegisterCommand(QStringLiteral("DllConfig"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmmDllConfig>(QStringLiteral("TfmmDllConfig"));
    if (!window) return false;
    window->ShowConfig();
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmServerNT"), [](QWidget* main) { return new TfmServerNT(main); });
  registry.RegisterCommand(QStringLiteral("NetClientConfig"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmServerNT>(QStringLiteral("TfmServerNT"));
    if (!window) return false;
    window->ShowServerSelection();
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmPortStat"), [](QWidget* main) { return new TfmPortStat(main); });
  registry.RegisterCommand(CommandName(TCommand::ButtonMonitor), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmPortStat>(QStringLiteral("TfmPortStat"));
    // The monitor only takes the request's channel and has no fallback to the working channel.
    if (!window || r.channel == -1) return false;
    window->ShowPortMonitor(r.channel);
    return true;
  }, TCommandOpening{.before = TBeforeOpen::NeedsChannel});
  registry.RegisterWindow(QStringLiteral("TfmUsedComPort"), [](QWidget* main) { return new TfmUsedComPort(main); });
  registry.RegisterCommand(QStringLiteral("UsedComPorts"), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmUsedComPort>(QStringLiteral("TfmUsedComPort"));
    if (!window) return false;
    window->ShowPortSelection();
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmmPing"), [](QWidget* main) { return new TfmmPing(main); });
  registry.RegisterCommand(CommandName(TCommand::Ping), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmmPing>(QStringLiteral("TfmmPing"));
    // The command's result is whatever the window's loop test returns, or false if the window is
    // absent.
    return window && window->ShowPortLoopTest();
  }, TCommandOpening{.before = TBeforeOpen::ForgetReading});
  registry.RegisterWindow(QStringLiteral("TConverter"), [](QWidget* main) { return new TConverter(main); });
  // The converter changes the working channel's port speed: the reading cycle waits meanwhile.
  registry.RegisterCommand(CommandName(TCommand::RK3744), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TConverter>(QStringLiteral("TConverter"));
    // `ChannelFor` runs before the window check, so the absence of a working channel can be
    // reported even when the window is missing.
    const int32_t channel = ChannelFor(r);
    if (!window || channel == -1) return false;
    WithReadingPaused([&] { window->OpenForService(channel); });
    return true;
  });
  registry.RegisterCommand(QStringLiteral("ConverterProduction"), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TConverter>(QStringLiteral("TConverter"));
    const int32_t channel = ChannelFor(r);
    if (!window || channel == -1) return false;
    WithReadingPaused([&] { window->OpenForProduction(channel); });
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmGetHexCRC"), [](QWidget* main) { return new TfmGetHexCRC(main); });
  // True when the typed checksum is the device's (the window's result flag 1).
  registry.RegisterCommand(QStringLiteral("HexChecksumCompare"), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmGetHexCRC>(QStringLiteral("TfmGetHexCRC"));
    // The conditions short-circuit: `Open` is never called with channel -1 or a negative address,
    // and the command is true only for the window result 1.
    return window && r.channel != -1 && r.address >= 0 && window->Open(r.channel, r.address) == 1;
  });
  registry.RegisterWindow(QStringLiteral("TTools"), [](QWidget* main) { return new TTools(main); });
  // The main window's hidden item "К-Реконфигурация".
  registry.RegisterCommand(QStringLiteral("Reconfiguration"), [&registry](const TOpenRequest& r) {
    auto* tools = registry.Find<TTools>(QStringLiteral("TTools"));
    // Only the request's channel is used here; there is no fallback to the working channel.
    return tools && r.channel != -1 && tools->ReconfigureClick(r.channel);
  });
  registry.RegisterWindow(QStringLiteral("TfmTest"), [](QWidget* main) { return new TfmTest(main); });
  // The bench loops probe the line without its lock: the reading cycle waits meanwhile.
  registry.RegisterCommand(CommandName(TCommand::TestOperations), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmTest>(QStringLiteral("TfmTest"));
    const int32_t channel = ChannelFor(r);
    if (!window || channel == -1) return false;
    WithReadingPaused([&] { window->Open(channel); });
    return true;
  });
  registry.RegisterWindow(QStringLiteral("TfmTestCanal"), [](QWidget* main) { return new TfmTestCanal(main); });
  // The speed test item runs the same channel test.
  TCommandOpening channelTest{TBeforeOpen::ForgetReading};
  channelTest.aliases = QStringList{CommandName(TCommand::SpeedTest)};
  registry.RegisterCommand(CommandName(TCommand::ChannelTest), [&registry](const TOpenRequest&) {
    auto* window = registry.Find<TfmTestCanal>(QStringLiteral("TfmTestCanal"));
    if (!window) return false;
    window->ShowChannelTest();
    return true;
  }, channelTest);
}

}  // namespace morvell
