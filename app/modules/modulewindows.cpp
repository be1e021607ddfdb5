#include "modules/modulewindows.h"

#include "core/commandtable.h"
#include "core/windowregistry.h"
#include "modules/countertestwindow.h"
#include "modules/combo/fmmcombotest.h"
#include "modules/plk36/fmmplk36.h"
#include "modules/rk3741/fmmrk3741.h"
#include "modules/fmmrk3742.h"
#include "modules/fmmrk3742cfg.h"
#include "modules/rk3747/fmmrk3747.h"
#include "modules/rk3751/fmmrk3751.h"
#include "modules/rk3794/fmmrk3794.h"

namespace morvell {
namespace {

template <class T>
void Window(TWindowRegistry& registry, const char* className) {
  registry.RegisterWindow(QLatin1String(className), [](QWidget* main) { return new T(main); });
}

// A module window opened by a command with the channel and address the main window asked for.
template <class T>
void Command(TWindowRegistry& registry, TCommand command, const char* className) {
  const QString name = QLatin1String(className);
  registry.RegisterCommand(CommandName(command), [&registry, name](const TOpenRequest& r) {
    auto* window = registry.Find<T>(name);
    return window && window->ShowModule(r.channel, r.address);
  }, TCommandOpening{TBeforeOpen::AskAddress});
}

}  // namespace

void RegisterModuleWindows(TWindowRegistry& registry) {
  Window<Tfmm3742Test>(registry, "Tfmm3742Test");
  Window<TfmRK3741>(registry, "TfmRK3741");
  Window<TfmRK3741Cfg>(registry, "TfmRK3741Cfg");
  Window<TfmRK3742>(registry, "TfmRK3742");
  Window<TfmRK3742Cfg>(registry, "TfmRK3742Cfg");
  Window<TfmRK3747>(registry, "TfmRK3747");
  Window<TfmRK3751>(registry, "TfmRK3751");
  Window<TfmRK3794>(registry, "TfmRK3794");
  Window<TfmPLK36>(registry, "TfmPLK36");
  Window<TfmmComboTest>(registry, "TfmmComboTest");

  Command<TfmRK3741>(registry, TCommand::RK3741, "TfmRK3741");
  Command<TfmRK3742>(registry, TCommand::RK3742, "TfmRK3742");
  Command<TfmRK3747>(registry, TCommand::RK3747, "TfmRK3747");
  Command<TfmRK3751>(registry, TCommand::RK3751, "TfmRK3751");
  Command<TfmPLK36>(registry, TCommand::RK3760, "TfmPLK36");
  registry.RegisterCommand(CommandName(TCommand::BuildOldSeries), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmRK3794>(QStringLiteral("TfmRK3794"));
    return window && window->ShowModule(r.channel, r.address, r.extra.value(QStringLiteral("mode")).toInt());
  });
  registry.RegisterCommand(CommandName(TCommand::ComboTest), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmmComboTest>(QStringLiteral("TfmmComboTest"));
    return window && window->ShowTest(r.channel);
  });
}

}  // namespace morvell
