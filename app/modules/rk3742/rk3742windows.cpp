#include "modules/rk3742/rk3742windows.h"

#include "core/windowregistry.h"
#include "modules/rk3742/fmmfixeddata.h"
#include "modules/rk3742/fmmuso37402jornal.h"
#include "modules/rk3742/fmmuso3742time.h"

namespace morvell {
namespace {

// The window, and its opening with the request's channel and address in
// front of the RK3742 window (`extra["owner"]`).
template <class T>
void Window(TWindowRegistry& registry, const char* className) {
  const QString name = QLatin1String(className);
  registry.RegisterWindow(name, [](QWidget* main) { return new T(main); });
  registry.RegisterCommand(name, [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<T>(name);
    if (!window) return false;
    window->OpenFor(r.channel, r.address, r.extra.value(QStringLiteral("owner")).value<QWidget*>());
    return true;
  });
}

}  // namespace

void RegisterRk3742Windows(TWindowRegistry& registry) {
  Window<TfmUso37402Jornal>(registry, "TfmUso37402Jornal");
  Window<TfmmUso3742Time>(registry, "TfmmUso3742Time");
  Window<TfmFixedData>(registry, "TfmFixedData");
}

}  // namespace morvell
