#include "live/livewindows.h"

#include "core/windowregistry.h"
#include "core/utf8text.h"
#include "live/livetexts.h"
#include "live/livetrends.h"
#include "live/trendbuttons.h"
#include "live/trendwindow.h"

#include <QPointer>

namespace morvell {
namespace {

// Opens at once; its item is under the arrow of the main window's "Данные".
TCommandOpening TrendsOpening() {
  TCommandOpening opening;
  TMenuPlace place;
  place.caption = Utf8(livetexts::kTrendsItem);
  place.button = QStringLiteral("ButtonData");
  opening.place = place;
  return opening;
}

}  // namespace

void RegisterLiveWindows(TWindowRegistry& registry) {
  // Made at its first opening and kept, a window of the main window's.
  registry.RegisterCommand(TrendsCommand(), [&registry](const TOpenRequest&) {
    static QPointer<TfmTrends> window;
    if (!window) window = new TfmTrends(LiveTrends(), registry.MainWindow());
    return window->Open();
  }, TrendsOpening());
}

}  // namespace morvell
