/*
 * Registers a factory for each main-program window under its class name, then passes the registry
 * on to the finder, device-type, service and own command groups. The main window's factory
 * attaches a live-data cycle bound to its page control. The number dialog's factory also installs
 * that dialog as the program's handler for text questions.
 */
#include "main/mainwindows.h"

#include "core/windowregistry.h"
#include "devices/fmmfinddevice.h"
#include "devices/fmmsentype.h"
#include "live/livecycle.h"
#include "main/commandrunner.h"
#include "main/fmmmain.h"
#include "main/getdata.h"
#include "main/servicecommands.h"
#include "ui/getportnum.h"
#include "ui/getspeed.h"
#include "ui/widgetmessageservice.h"

namespace morvell {

void RegisterMainWindows(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmMain"), [](QWidget*) {
    auto* main = new TfmMain;
    main->SetLiveData(std::make_unique<TLiveCycle>(*main, main->PageControl()));
    return main;
  });
  registry.RegisterWindow(QStringLiteral("TGetData"), [](QWidget* main) {
    auto* dialog = new TGetData(main);
    // The number dialog answers the program's number questions.
    QPointer<TGetData> guarded(dialog);
    // The handler holds a guarded pointer, so once the dialog is destroyed, a question gets no
    // answer instead of a call on a dead object.
    WidgetMessages().SetTextQuestionHandler([guarded](const TTextQuestion& q) -> std::optional<QString> {
      if (!guarded) return std::nullopt;
      return guarded->Ask(q);
    });
    return dialog;
  });
  registry.RegisterWindow(QStringLiteral("TGetPortNum"), [](QWidget* main) { return new TGetPortNum(main); });
  registry.RegisterWindow(QStringLiteral("TGetSpeed"), [](QWidget* main) { return new TGetSpeed(main); });
  RegisterFindDeviceWindow(registry);
  RegisterDeviceTypeWindow(registry);
  RegisterServiceCommands(registry);
  RegisterOwnCommands(registry);
}

}  // namespace morvell
