// Box colliders with depth, picked by their face as the flat ones are, and the collider registry
// that pointers and ray casts search.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BoxCollider.h"

namespace Platform {
namespace {

size_t TimesListed(const BoxCollider2D* c) {
  const auto all = Physics2D::All();
  return static_cast<size_t>(std::count(all.begin(), all.end(), c));
}

TEST(BoxCollider, IsPickedByItsFaceAndHoldsPointsByItsDepth) {
  Engine engine;
  auto o = SceneObject::Create("box");
  o->transform().SetPosition({10, 0, 5});
  auto* box = o->AddComponent<BoxCollider>();
  box->SetBoxSize({2, 4, 6});
  box->SetCenter({1, 0, 0});  // the face spans x 10..12 and y -2..2 in the world

  EXPECT_EQ(Physics2D::OverlapPointAll({11.5f, 1.5f}).size(), 1u);
  EXPECT_TRUE(Physics2D::OverlapPointAll({9.5f, 0}).empty()) << "left of the centred face";
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_TRUE(box->Contains({11, 1, 7.9f}));
  EXPECT_FALSE(box->Contains({11, 1, 8.1f})) << "behind its depth";
  EXPECT_EQ(box->boxSize(), (Vector3{2, 4, 6}));
  EXPECT_EQ(box->center(), (Vector3{1, 0, 0}));

  box->SetEnabled(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll({11.5f, 1.5f}).empty()) << "a switched-off collider is not picked";
}

TEST(ColliderRegistry, ListsAColliderOnceHoweverOftenItIsSwitchedOn) {
  Engine engine;
  auto o = SceneObject::Create("card");
  auto* c = o->AddComponent<BoxCollider2D>();
  EXPECT_EQ(TimesListed(c), 1u);
  c->SetEnabled(false);
  EXPECT_EQ(TimesListed(c), 0u);
  c->SetEnabled(true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(TimesListed(c), 1u);
}

}  // namespace
}  // namespace Platform
