// Rotated boxes and the all-hits ray cast.
#include <gtest/gtest.h>

#include "platform/engine/OrientedBoxes.h"

namespace Platform {
namespace {

TEST(OrientedBoxes, CornersOfARotatedBox) {
  const auto flat = OrientedBoxes::Corners({{1, 2}, {2, 4}, 0, 0});
  EXPECT_FLOAT_EQ(flat[0].x, 0);
  EXPECT_FLOAT_EQ(flat[0].y, 0);
  EXPECT_FLOAT_EQ(flat[2].x, 2);
  EXPECT_FLOAT_EQ(flat[2].y, 4);
  // A quarter turn swaps the extents: the lower left corner goes to (+hy, -hx) about the centre.
  const auto turned = OrientedBoxes::Corners({{0, 0}, {2, 4}, 90, 0});
  EXPECT_NEAR(turned[0].x, 2, 1e-5);
  EXPECT_NEAR(turned[0].y, -1, 1e-5);
}

TEST(OrientedBoxes, ARayReportsEveryBoxItCrossesNearestFirst) {
  // Boxes across a downward ray at x = 0 from y = 10: a flat one at y 5, one at y 0 turned by 45
  // degrees (its corner reaches x = 0 only because it is turned), one beside the ray and one below
  // the ray's reach.
  const std::vector<OrientedBox2D> boxes = {
      {{0.6f, 0}, {1, 1}, 45, 2}, {{0, 5}, {2, 2}, 0, 1}, {{3, 5}, {1, 1}, 0, 3}, {{0, -15}, {1, 1}, 0, 4}};
  const auto hits = OrientedBoxes::RaycastAll({0, 10}, {0, -1}, 20, boxes);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].owner, 1);
  EXPECT_NEAR(hits[0].distance, 4, 1e-5);
  EXPECT_EQ(hits[1].owner, 2);
  // The turned box's left corner at x = 0.6 - 0.707 lies left of the ray: entry where its upper
  // left edge crosses x = 0, at y = 0.707 - 0.6.
  EXPECT_NEAR(hits[1].point.y, 0.70710678f - 0.6f, 1e-4);
  const auto flatOnly = OrientedBoxes::RaycastAll({0, 10}, {0, -1}, 20, {{{0.6f, 0}, {1, 1}, 0, 2}});
  EXPECT_TRUE(flatOnly.empty()) << "unturned, the box lies right of the ray";
}

TEST(OrientedBoxes, ARayThatStartsInsideOrHasNoDirection) {
  const std::vector<OrientedBox2D> box = {{{0, 0}, {2, 2}, 30, 7}};
  const auto inside = OrientedBoxes::RaycastAll({0, 0}, {1, 0}, 5, box);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_FLOAT_EQ(inside[0].distance, 0);
  EXPECT_TRUE(OrientedBoxes::RaycastAll({0, 0}, {0, 0}, 5, box).empty());
  EXPECT_TRUE(OrientedBoxes::RaycastAll({-10, 0}, {1, 0}, 5, box).empty()) << "out of reach";
}

}  // namespace
}  // namespace Platform
