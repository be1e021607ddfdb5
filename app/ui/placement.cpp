/*
 * Computes where a window's top-left corner goes relative to the main window's frame, and keeps
 * that corner on the main window's screen. KeepPlaced attaches an event filter that calls
 * PlaceOverMain on every show and activation. PlaceOverMain takes the main window from the window
 * registry, applies PlacementPoint with the window's own frame width, then clamps the result with
 * KeptInside.
 */
#include "ui/placement.h"

#include "core/windowregistry.h"

#include <QEvent>
#include <QScreen>
#include <QObject>
#include <QWidget>

#include <algorithm>

namespace morvell {

namespace {

constexpr int kStandardLeft = 7;
constexpr int kStandardTop = 186;
constexpr int kBelowButtonsTop = 51;

class PlacementKeeper : public QObject {
 public:
  // Parented to the window, so it is destroyed together with it.
  PlacementKeeper(QWidget* window, TPlacement placement) : QObject(window), placement_(placement) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
      PlaceOverMain(static_cast<QWidget*>(watched), placement_);
    }
    // Returning false lets the show or activation carry on as usual.
    return false;
  }

 private:
  TPlacement placement_;
};

}  // namespace

QPoint PlacementPoint(TPlacement placement, const QRect& mainFrame, int ownWidth) {
  const int left = mainFrame.left();
  const int top = mainFrame.top();
  switch (placement) {
    case TPlacement::MainOrigin:
      return {left, top};
    case TPlacement::BelowButtons:
      return {left, top + kBelowButtonsTop};
    case TPlacement::Standard:
      return {left + kStandardLeft, top + kStandardTop};
    // Example: a main frame at (100, 50) that is 640 wide and a window 300 wide give 100 + 7 + 340
    // / 2 = 277, with top 50 + 186 = 236. A window 707 wide gives (640 - 707) / 2 = -33, so x =
    // 74.
    case TPlacement::Centred:
      // Integer division truncates toward zero, as the rule asks.
      return {left + kStandardLeft + (mainFrame.width() - ownWidth) / 2, top + kStandardTop};
  }
  return {left, top};
}

QPoint KeptInside(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame.topLeft();
  // Example: a frame 1139 wide at x 607, in an area 1600 wide, gives 1599 + 1 - 1139 = 461. That
  // is less than 607, so x becomes 461. A frame wider than the area ends up at the area's left
  // edge.
  const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
  const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
  return {x, y};
}

void PlaceOverMain(QWidget* window, TPlacement placement) {
  QWidget* main = Windows().MainWindow();
  if (window == nullptr || main == nullptr || main == window) return;
  QPoint corner = PlacementPoint(placement, main->frameGeometry(), window->frameGeometry().width());
  if (const QScreen* screen = main->screen())
    corner = KeptInside(QRect(corner, window->frameGeometry().size()), screen->availableGeometry());
  if (window->pos() != corner) window->move(corner);
}

void KeepPlaced(QWidget* window, TPlacement placement) {
  if (window != nullptr) window->installEventFilter(new PlacementKeeper(window, placement));
}

}  // namespace morvell
