#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "fmmaginfo.h"
#include "fmmcurve.h"
#include "fmmdatalog.h"
#include "fmmagview.h"

namespace morvell {

void RegisterJournalWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmMagView"), [](QWidget* main) { return new TfmMagView(main); });
  registry.RegisterWindow(QStringLiteral("TfmMagInfo"), [&registry](QWidget* main) {
    return new TfmMagInfo(registry.Find<TfmMagView>(QStringLiteral("TfmMagView")), main);
  });
  registry.RegisterCommand(CommandName(TCommand::Journals), [&registry](const TOpenRequest& r) {
    auto* viewer = registry.Find<TfmMagView>(QStringLiteral("TfmMagView"));
    if (!viewer || r.channel == -1 || !r.identity) return false;
    // extra["code"]: the journal to show first (a module window asks for its own).
    if (viewer->OpenForDevice(r.channel, r.address, *r.identity, r.extra.value(QStringLiteral("code")).toInt())) return true;
    // The viewer could not be prepared: the older window for the same device.
    auto* older = registry.Find<TfmMagInfo>(QStringLiteral("TfmMagInfo"));
    return older && older->OpenForDevice(r.channel, r.address, *r.identity);
  }, TCommandOpening{.reading = TReadingAround::PausedAfterAsking, .ask = AskDeviceStep(TCapability::Journals)});
  RegisterCurveWindow(registry);
  RegisterDataLogWindow(registry);
}

}  // namespace morvell
