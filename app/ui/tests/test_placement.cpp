#include "ui/placement.h"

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

// A window placed by the rule stays inside the screen's available area.
TEST(Placement, KeptInsideTheAvailableArea) {
  const QRect screen(0, 0, 1600, 960);  // a 1600 x 1000 screen less its panel
  struct {
    QRect frame;
    QPoint expected;
  } cases[] = {
      {QRect(107, 236, 1139, 600), QPoint(107, 236)},   // fits
      {QRect(607, 536, 1139, 600), QPoint(461, 360)},   // runs off right and bottom
      {QRect(-20, -30, 640, 480), QPoint(0, 0)},        // off left and top
      {QRect(100, 100, 1800, 1200), QPoint(0, 0)},      // larger than the screen
  };
  for (const auto& c : cases) EXPECT_EQ(KeptInside(c.frame, screen), c.expected) << c.frame.x() << "," << c.frame.y();
  EXPECT_EQ(KeptInside(QRect(1366, 768, 300, 200), QRect(0, 0, 1366, 728)), QPoint(1066, 528));
}

}  // namespace
}  // namespace morvell
