/*
 * Checks where UiBuild puts an object under a rectangle of known size. Each test makes an Engine
 * before its objects, builds the parent, places a child from an anchor point and reads back its
 * local position, which counts from the parent's pivot. Ui makes a new object, while Place moves
 * one that exists.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Platform {
namespace {

// The parent is 200 x 100 with its pivot in its centre: its corners are at (+-100, +-50).
std::shared_ptr<SceneObject> Parent() {
  auto parent = UiBuild::Ui(nullptr, "parent");
  parent->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  return parent;
}

TEST(UiBuild, PlacesFromTheAnchorPointWithTheSize) {
  Engine engine;
  auto parent = Parent();
  auto corner = UiBuild::Ui(parent.get(), "corner", {1, 0}, {-30, 20}, {40, 10});
  auto* rect = corner->GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(corner->parent(), parent.get());
  EXPECT_EQ(rect->anchorMin(), (Vector2{1, 0}));
  EXPECT_EQ(rect->anchorMax(), (Vector2{1, 0}));
  // The anchor {1, 0} is the parent's lower-right corner, (100, -50) from its pivot; adding the
  // offset {-30, 20} gives (70, -30).
  EXPECT_FLOAT_EQ(corner->transform().localPosition().x, 70);
  EXPECT_FLOAT_EQ(corner->transform().localPosition().y, -30);
  EXPECT_FLOAT_EQ(rect->size().x, 40);
  EXPECT_FLOAT_EQ(rect->size().y, 10);

  // Placed again from the centre, the earlier anchors do not stay.
  UiBuild::Place(*corner, 10, -5, 60, 20);
  EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(corner->transform().localPosition().x, 10);
  EXPECT_FLOAT_EQ(corner->transform().localPosition().y, -5);
  EXPECT_FLOAT_EQ(rect->size().x, 60);
}

TEST(UiBuild, AnObjectWithoutARectangleIsGivenOne) {
  Engine engine;
  auto parent = Parent();
  auto plain = SceneObject::Create("plain", parent.get());
  UiBuild::Place(*plain, {0, 1}, 20, -10, 30, 30);
  auto* rect = plain->GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The anchor {0, 1} is the upper-left corner, (-100, 50); adding (20, -10) gives (-80, 40).
  EXPECT_FLOAT_EQ(plain->transform().localPosition().x, -80);
  EXPECT_FLOAT_EQ(plain->transform().localPosition().y, 40);
}

}  // namespace
}  // namespace Platform
