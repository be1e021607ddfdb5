/*
 * Registers the RK3742 windows: the journal, clock and fixed data windows through the local Window
 * helper, and the panel, configuration and counter test as module panels. It also registers the
 * RK3742 command, which opens the panel.
 */
#include "modules/rk3742/rk3742windows.h"

#include "core/windowregistry.h"
#include "modules/modulewindows.h"
#include "modules/rk3742/countertestwindow.h"
#include "modules/rk3742/fmmfixeddata.h"
#include "modules/rk3742/fmmuso37402jornal.h"
#include "modules/rk3742/fmmrk3742.h"
#include "modules/rk3742/fmmrk3742cfg.h"
#include "modules/rk3742/fmmuso3742time.h"

namespace morvell {
namespace {

// The window, and its opening with the request's channel and address in
// front of the RK3742 window (`extra["owner"]`).
template <class T>
void Window(TWindowRegistry& registry, const char* className) {
  const QString name = QLatin1String(className);
  registry.RegisterWindow(name, [](QWidget* main) { return new T(main); });
  // The command keeps a reference to the registry, so the registry must outlive it. The name is
  // held by value.
  registry.RegisterCommand(name, [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<T>(name);
    // When no window of this type is found under the name, the command reports that it did not
    // handle the request.
    if (!window) return false;
    // When the extra data holds no widget under "owner", the owner is null and OpenFor leaves the
    // window's parent as it is.
    window->OpenFor(r.channel, r.address, r.extra.value(QStringLiteral("owner")).value<QWidget*>());
    return true;
  });
}

}  // namespace

void RegisterRk3742Windows(TWindowRegistry& registry) {
  Window<TfmUso37402Jornal>(registry, "TfmUso37402Jornal");
  Window<TfmmUso3742Time>(registry, "TfmmUso3742Time");
  Window<TfmFixedData>(registry, "TfmFixedData");
  RegisterModulePanel<TfmRK3742>(registry, "TfmRK3742");
  RegisterModulePanel<TfmRK3742Cfg>(registry, "TfmRK3742Cfg");
  RegisterModulePanel<Tfmm3742Test>(registry, "Tfmm3742Test");
  RegisterModuleCommand<TfmRK3742>(registry, TCommand::RK3742, "TfmRK3742");
}

}  // namespace morvell
