// Where a program window places itself over the main window, each time it
// is shown or activated.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace morvell {

enum class TPlacement {
  MainOrigin,    // the main window's left and top
  BelowButtons,  // left, top + 51
  Standard,      // left + 7, top + 186
  Centred,       // centred over the main window's width, top + 186
};

// Top-left corner of a window of width `ownWidth` for a main window whose
// frame is `mainFrame`.
QPoint PlacementPoint(TPlacement placement, const QRect& mainFrame, int ownWidth);

// The corner that keeps a window frame `frame` inside the screen's
// `available` area, as near to its own corner as it can: moved left and up
// just enough; a frame larger than the area starts at its top-left.
QPoint KeptInside(const QRect& frame, const QRect& available);

// Moves `window` by the rule relative to the registry's main window (nothing
// happens while there is none, or for the main window itself), kept inside
// the available area of the main window's screen.
void PlaceOverMain(QWidget* window, TPlacement placement);

// Makes `window` place itself by the rule whenever it is shown or activated.
void KeepPlaced(QWidget* window, TPlacement placement);

}  // namespace morvell
