#include "live/livewindows.h"

#include "core/windowregistry.h"
#include "live/livetrends.h"
#include "live/trendbuttons.h"
#include "live/trendwindow.h"

#include <QPointer>

namespace morvell {

void RegisterLiveWindows(TWindowRegistry& registry) {
  // Made at its first opening and kept, a window of the main window's.
  registry.RegisterCommand(TrendsCommand(), [&registry](const TOpenRequest&) {
    static QPointer<TfmTrends> window;
    if (!window) window = new TfmTrends(LiveTrends(), registry.MainWindow());
    return window->Open();
  });
}

}  // namespace morvell
