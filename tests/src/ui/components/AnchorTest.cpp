// Anchor arithmetic: captured offsets re-applied to a resized target, the shadow's margins, the
// 16:9 fixer, and the skewed image's corners.
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/Anchors.h"
#include "ui/components/TextEffects.h"

namespace Tillbrook::Game {
namespace {

// Checks layout helpers that fit one object to another, against positions and sizes worked out by
// hand. The sprite tests share one path: size the target, place the sprite by its edges, capture
// the offsets, change the target, apply, and read the sprite's bounds back. Capture has to come
// before the target changes, because the offsets it stores describe the old layout. The later
// tests do without this struct and check the width correction for narrow screens, the skew
// arithmetic and the fitting of box colliders.
struct Art : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> targetObject = Object("area");
  std::shared_ptr<Platform::SceneObject> spriteObject = Object("fence");
  // These raw pointers are set from the objects above, so those members have to be declared first.
  Platform::SpriteRenderer* target = targetObject->AddComponent<Platform::SpriteRenderer>();
  Platform::SpriteRenderer* sprite = spriteObject->AddComponent<Platform::SpriteRenderer>();
  // Places the sprite by its edges.
  void PlaceSprite(float left, float bottom, float right, float top) {
    sprite->SetSize({right - left, top - bottom});
    // The position is the midpoint of the edges: -4.5 and -1 give a sprite 3.5 wide at x = -2.75.
    spriteObject->transform().SetPosition({(left + right) / 2, (bottom + top) / 2, 0});
  }
  // Adds the anchor to the sprite's own object and links both handles by hand. It captures
  // nothing, so a test calls CapturePosition itself once target and sprite stand where the offsets
  // are to be measured.
  template <class A>
  A* Anchor() {
    auto* a = spriteObject->AddComponent<A>();
    a->target_ = Platform::SceneObject::HandleOf(target);
    a->sprite_ = Platform::SceneObject::HandleOf(sprite);
    return a;
  }
  SpriteBounds SB() const { return SpriteBounds::Of(*sprite); }
};

// Captured are 0.5 from the left, 0.2 from the bottom, 0.3 below the top, and a right edge 1 left
// of the centre. On the 14 by 6 target the sprite then spans -6.5 to -1 and -2.8 to 2.7, which is
// 5.5 both ways.
TEST(SpriteAnchors, LeftFenceKeepsItsCornerAndStretchesToTheCentreAndTopOffsets) {
  Art a;
  a.target->SetSize({10, 4});  // target from (-5, -2) to (5, 2)
  a.PlaceSprite(-4.5f, -1.8f, -1, 1.7f);
  auto* fence = a.Anchor<LeftFenceAnchor>();
  fence->CapturePosition();
  a.target->SetSize({14, 6});  // now (-7, -3) to (7, 3)
  fence->Apply();
  const SpriteBounds s = a.SB();
  EXPECT_NEAR(s.size().x, 5.5f, 1e-4f);
  EXPECT_NEAR(s.size().y, 5.5f, 1e-4f);
  EXPECT_NEAR(s.min.x, -6.5f, 1e-4f);
  EXPECT_NEAR(s.min.y, -2.8f, 1e-4f);
}

// The inner edge is held to the target's centre and the outer one to its side, so a target 2 wider
// moves just the outer edge, by 1.
TEST(SpriteAnchors, HorizontalFencesWidenByHalfTheTargetsGrowth) {
  Art a;
  a.target->SetSize({10, 4});
  a.PlaceSprite(1, -2, 4.5f, -1.5f);  // the bottom-right half
  auto* fence = a.Anchor<BottomRightHorizontalAnchor>();
  fence->CapturePosition();
  a.target->SetSize({12, 4});
  fence->Apply();
  const SpriteBounds s = a.SB();
  EXPECT_NEAR(s.size().x, 4.5f, 1e-4f) << "3.5 wide before, the target 2 wider";
  EXPECT_NEAR(s.max.x, 5.5f, 1e-4f) << "0.5 inside the right edge";
  EXPECT_NEAR(s.min.x, 1, 1e-4f) << "1 right of the centre";
  EXPECT_NEAR(s.min.y, -2, 1e-4f);
}

// The sprite starts 0.1 above the target's top and 1 inside its left. With the top at 4 and the
// left at -10 its lower left corner lands at (-9, 4.1), while the right edge stays 0.5 left of the
// centre, so the width grows from 3.5 to 8.5.
TEST(SpriteAnchors, TopLeftFenceHangsFromTheTopEdge) {
  Art a;
  a.target->SetSize({10, 4});
  a.PlaceSprite(-4, 2.1f, -0.5f, 2.6f);
  auto* fence = a.Anchor<TopLeftHorizontalAnchor>();
  fence->CapturePosition();
  a.target->SetSize({20, 8});
  fence->Apply();
  const SpriteBounds s = a.SB();
  EXPECT_NEAR(s.min.x, -9, 1e-4f);
  EXPECT_NEAR(s.min.y, 4.1f, 1e-4f);
  EXPECT_NEAR(s.max.x, -0.5f, 1e-4f);
}

TEST(SpriteAnchors, DecorKeepsItsCornerOffsetAndItsSize) {
  Art a;
  a.target->SetSize({10, 4});
  a.PlaceSprite(3.5f, -1.5f, 4.5f, -0.5f);
  auto* decor = a.Anchor<RightDecorAnchor>();
  decor->CapturePosition();
  // Here the target moves and keeps its size. Its right edge goes from 5 to 7 and its bottom from
  // -2 to -1, and the sprite stays 0.5 inside both.
  a.targetObject->transform().SetPosition({2, 1, 0});
  decor->Apply();
  const SpriteBounds s = a.SB();
  EXPECT_NEAR(s.max.x, 6.5f, 1e-4f);
  EXPECT_NEAR(s.min.y, -0.5f, 1e-4f);
  EXPECT_NEAR(s.size().x, 1, 1e-4f);
}

TEST(SpriteAnchors, ShadowKeepsItsTotalMargins) {
  Art a;
  a.target->SetSize({10, 4});
  a.PlaceSprite(-5.2f, -2.1f, 5.3f, 2.1f);  // 0.2 left, 0.3 right, 0.1 top and bottom
  auto* shadow = a.Anchor<ShadowAnchor>();
  shadow->CapturePosition();
  // The margins of opposite sides are stored as one sum per axis: 10.5 - 10 and 4.2 - 4.
  EXPECT_NEAR(shadow->sizeDelta_.x, 0.5f, 1e-4f);
  EXPECT_NEAR(shadow->sizeDelta_.y, 0.2f, 1e-4f);
  a.target->SetSize({6, 3});
  shadow->Apply();
  EXPECT_NEAR(a.sprite->size().x, 6.5f, 1e-4f);
  EXPECT_NEAR(a.sprite->size().y, 3.2f, 1e-4f);
}

struct AspectCase {
  const char* name;
  float aspect, width;
};

class RenderTextureFixer : public testing::TestWithParam<AspectCase> {};

// The view is stretched over its parent, so its size delta is added to the parent's size. For 4:3
// the expected 2800 is the parent's 1200 plus 900 * 16 / 9 = 1600. 21:9 is wider than 16:9, so
// there the width stays 1200.
TEST_P(RenderTextureFixer, KeepsSixteenByNineForItsHeightOnNarrowerScreens) {
  TestUi::ComponentsFixture f;
  auto parent = f.Object("parent");
  parent->AddComponent<Platform::RectTransform>()->SetSizeDelta({1200, 900});
  auto view = f.Object("view", parent.get());
  auto* rt = view->AddComponent<Platform::RectTransform>();
  rt->StretchToParent();
  // Lays the view out at 1200 by 900 before the fix; the second Apply below turns the changed
  // rectangle into the size that is checked.
  rt->Apply();
  auto* fixer = view->AddComponent<RenderTextureResolutionFixer>();
  fixer->aspectOverride = GetParam().aspect;
  fixer->Fix();
  rt->Apply();
  EXPECT_NEAR(rt->size().x, GetParam().width, 0.01f);
  EXPECT_NEAR(rt->size().y, 900, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, RenderTextureFixer,
                         testing::Values(AspectCase{"FourByThreeWidens", 4.0f / 3, 1200 + 1600},
                                         AspectCase{"TwentyOneByNineUnchanged", 21.0f / 9, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tangent of 45 degrees is 1, so the first angle moves a point sideways by its height above
// the bottom, and the second moves it up by its distance from the left edge.
TEST(ImageSkew, FortyFiveDegreesShiftsTheTopByTheHeightAndKeepsTheBottom) {
  const Platform::Rect r{0, 0, 100, 50};
  const Platform::Vector2 topLeft = ImageSkew::Skew({0, 50}, r, 45, 0);
  const Platform::Vector2 bottomRight = ImageSkew::Skew({100, 0}, r, 45, 0);
  EXPECT_NEAR(topLeft.x, 50, 1e-3f);
  EXPECT_NEAR(topLeft.y, 50, 1e-3f);
  EXPECT_NEAR(bottomRight.x, 100, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 0, 1e-3f);
  const Platform::Vector2 right = ImageSkew::Skew({100, 0}, r, 0, 45);
  EXPECT_NEAR(right.y, 100, 1e-3f) << "the right edge moves up by the width";
}

TEST(ColliderForms, TheColliderAnchorTakesTheTargetsDrawnSizeAndCentreAndKeepsItsDepth) {
  TestUi::ComponentsFixture f;
  auto area = f.Object("area");
  area->transform().SetPosition({3, 2, 0});
  auto* art = area->AddComponent<Platform::SpriteRenderer>();
  art->SetSize({6, 4});
  auto* box = area->AddComponent<Platform::BoxCollider>();
  // No sprite here has a 9 in its size, so finding it again after Apply shows that the box kept
  // its own depth.
  box->SetBoxSize({1, 1, 9});
  auto* anchor = area->AddComponent<ColliderAnchor>();
  anchor->Apply();  // the target defaults to the sprite on its own object
  EXPECT_EQ(box->boxSize(), (Platform::Vector3{6, 4, 9}));
  EXPECT_EQ(box->center(), (Platform::Vector3{0, 0, 0})) << "centred on the target";
  EXPECT_TRUE(anchor->target_);

  auto other = f.Object("decor");
  other->transform().SetPosition({5, 2, 0});
  auto* decor = other->AddComponent<Platform::SpriteRenderer>();
  decor->SetSize({2, 8});
  anchor->target_ = Platform::SceneObject::HandleOf(decor);
  anchor->Apply();
  EXPECT_EQ(box->boxSize(), (Platform::Vector3{2, 8, 9}));
  // The centre is relative to the box's own object: the target at x = 5 less the object at x = 3.
  EXPECT_EQ(box->center(), (Platform::Vector3{2, 0, 0}));
  // The box now covers x 4 to 6 and y -2 to 6. The point lies above the area's own sprite, which
  // ends at y = 4, so a hit needs the new target's shape.
  EXPECT_EQ(Platform::Physics2D::OverlapPointAll({5.5f, 5}).size(), 1u) << "picked where the target lies";
}

TEST(ColliderForms, TheRectUpdaterFitsTheBoxToItsRectangleAHundredDeep) {
  TestUi::ComponentsFixture f;
  auto o = f.Object("slot");
  auto* rt = o->AddComponent<Platform::RectTransform>();
  rt->SetSizeDelta({120, 80});
  // With the pivot in the lower left corner the rectangle's middle is half its size away, at (60,
  // 40); a centred pivot would put it at zero.
  rt->SetPivot({0, 0});
  auto* updater = o->AddComponent<ColliderRectUpdater>();
  updater->collider_ = Platform::SceneObject::HandleOf(o->AddComponent<Platform::BoxCollider>());
  updater->UpdateColliderRect();
  EXPECT_EQ(updater->collider_->center(), (Platform::Vector3{60, 40, 0}));
  EXPECT_EQ(updater->collider_->boxSize(), (Platform::Vector3{120, 80, ColliderRectUpdater::SIZE_Z}));
}

TEST(ColliderForms, SwitchingOnTurnsTheBoxColliderOffForOneFrame) {
  TestUi::ComponentsFixture f;
  auto o = f.Object("button");
  auto* box = o->AddComponent<Platform::BoxCollider>();
  // The object is off while the component is added, so the switch-on comes after the collider
  // handle is set.
  o->SetActive(false);
  auto* fixer = o->AddComponent<BoxColliderOffOn>();
  fixer->collider = Platform::SceneObject::HandleOf(box);
  o->SetActive(true);
  EXPECT_FALSE(box->enabled());
  f.Frame();
  EXPECT_TRUE(box->enabled());
}

}  // namespace
}  // namespace Tillbrook::Game
