/*
 * Checks PlacementPoint, the top-left point where a window of a given width goes over the main
 * window for each TPlacement. From the table: MainOrigin is the main window's corner, BelowButtons
 * adds 51 to y, and Standard adds 7 to x and 186 to y. Centred adds half the width difference to
 * the Standard x: (640 - 207) / 2 = 216 gives 107 + 216 = 323.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

namespace morvell {
namespace {

struct PlacementCase {
  const char* name;
  TPlacement placement;
  QRect main;
  int ownWidth;
  QPoint expected;
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, CornerOverTheMainWindow) {
  const PlacementCase c = GetParam();
  EXPECT_EQ(PlacementPoint(c.placement, c.main, c.ownWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PlacementTable,
    ::testing::Values(
        PlacementCase{"mainOrigin", TPlacement::MainOrigin, QRect(100, 50, 640, 480), 300, QPoint(100, 50)},
        PlacementCase{"belowButtons", TPlacement::BelowButtons, QRect(100, 50, 640, 480), 300, QPoint(100, 101)},
        PlacementCase{"standard", TPlacement::Standard, QRect(100, 50, 640, 480), 300, QPoint(107, 236)},
        PlacementCase{"centredEven", TPlacement::Centred, QRect(100, 50, 640, 480), 300, QPoint(277, 236)},
        PlacementCase{"centredOdd", TPlacement::Centred, QRect(100, 50, 640, 480), 207, QPoint(323, 236)},
        // Wider than the main window: the half is truncated toward zero (-33, not -34).
        PlacementCase{"centredWider", TPlacement::Centred, QRect(100, 50, 640, 480), 707, QPoint(74, 236)},
        PlacementCase{"negativeOrigin", TPlacement::Standard, QRect(-20, -30, 640, 480), 300, QPoint(-13, 156)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvell
