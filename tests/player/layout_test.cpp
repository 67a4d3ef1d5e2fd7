/*
 * Checks the player's window arithmetic on plain numbers, without a window: centring an icon, the
 * fixed normal placement, and the rectangles for the Flash control.
 */
#include "player/layout.h"

#include <gtest/gtest.h>

namespace {

struct IconCase {
  std::int32_t clientWidth, clientHeight, iconWidth, iconHeight;
  Point expected;
};

class IconPositionTest : public testing::TestWithParam<IconCase> {};

// Each coordinate is (client - icon + 1) / 2: 33 and 32 give 2 / 2 = 1, where plain halving of the
// difference would give 0.
TEST_P(IconPositionTest, CentresWithTruncatingHalves) {
  const IconCase& c = GetParam();
  EXPECT_EQ(IconPosition(c.clientWidth, c.clientHeight, c.iconWidth, c.iconHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconPositionTest,
                         testing::Values(IconCase{100, 50, 32, 32, {34, 9}},
                                         // -11 / 2 is -5 (toward zero), not -6.
                                         IconCase{20, 50, 32, 32, {-5, 9}},
                                         IconCase{0, 0, 32, 32, {-15, -15}},
                                         IconCase{32, 33, 32, 32, {0, 1}}));

TEST(LayoutTest, NormalPlacementIsFixed) {
  EXPECT_EQ(NormalPlacement(), (Rect{512, 192, 1562, 1042}));
  EXPECT_EQ(NormalPlacement().Width(), 1050);
  EXPECT_EQ(NormalPlacement().Height(), 850);
}

// The client area's screen position is taken off every edge, 1920 - 515 = 1405 and 1080 - 218 =
// 862, so the rectangle still covers the screen.
TEST(LayoutTest, ScreenRectMovesIntoClientCoordinatesAndKeepsItsSize) {
  const Rect r = ScreenRectInClient(1920, 1080, {515, 218});
  EXPECT_EQ(r, (Rect{-515, -218, 1405, 862}));
  EXPECT_EQ(r.Width(), 1920);
  EXPECT_EQ(r.Height(), 1080);
}

TEST(LayoutTest, FlashControlCoversTheClientArea) {
  EXPECT_EQ(FlashPlacement(1920, 1080), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(FlashPlacement(0, 0), (Rect{0, 0, 0, 0}));
}

}  // namespace
