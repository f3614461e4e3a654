/*
 * Checks where rectangles end up: from anchors, canvas scaling and layout groups, and after
 * changes made between the layout pass and drawing. The first tests read a rectangle right after
 * setting it, since sizes and positions follow without a frame; tests with layout groups step a
 * frame first, because the groups place their children in the layout pass. The later tests guard
 * the shortcut that skips a pass when nothing changed: one compares the drawn places with those of
 * a full layout, another counts how often a group runs. Expected values are mostly written as
 * sums, so that each part can be traced to a setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

using TestUi::UiFixture;

// The size is the parent's size times the anchor span, plus sizeDelta. The local position is the
// anchor point, taken at the pivot's share between both anchors, plus anchoredPosition. For the
// third row of the table, anchors at {1, 0} lie at {100, -50} from the parent's centre, and adding
// {-5, 5} gives {95, -45}. In the fourth row the width is 200 - 20 = 180.
struct AnchorCase {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 expectedLocal;  // local position in the parent (parent 200 x 100, pivot in its centre)
  Vector2 expectedSize;
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectangleInItsParent) {
  Engine engine;
  const AnchorCase& c = GetParam();
  auto parent = SceneObject::Create("parent");
  auto* prt = parent->AddComponent<RectTransform>();
  prt->SetSizeDelta({200, 100});
  auto child = SceneObject::Create("child", parent.get());
  auto* rt = child->AddComponent<RectTransform>();
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetSizeDelta(c.sizeDelta);
  rt->SetAnchoredPosition(c.anchoredPosition);
  EXPECT_FLOAT_EQ(child->transform().localPosition().x, c.expectedLocal.x);
  EXPECT_FLOAT_EQ(child->transform().localPosition().y, c.expectedLocal.y);
  EXPECT_FLOAT_EQ(rt->size().x, c.expectedSize.x);
  EXPECT_FLOAT_EQ(rt->size().y, c.expectedSize.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Anchors,
    ::testing::Values(AnchorCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {20, 20}, {10, 5}, {20, 20}},
                      AnchorCase{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {20, 20}, {-100, 50}, {20, 20}},
                      AnchorCase{{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {20, 20}, {95, -45}, {20, 20}},
                      // Stretched across the width with 10 at each side: the pivot sits mid-way.
                      AnchorCase{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 30}, {0, 0}, {180, 30}},
                      AnchorCase{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-100, -50}, {200, 100}}));

TEST(RectTransform, ParentSizeChangesReachStretchedChildren) {
  Engine engine;
  auto parent = SceneObject::Create("parent");
  auto* prt = parent->AddComponent<RectTransform>();
  prt->SetSizeDelta({200, 100});
  auto child = SceneObject::Create("child", parent.get());
  auto* rt = child->AddComponent<RectTransform>();
  // Insets of 10 on the left and 30 on the right leave 200 - 40 = 160. The child then spans -90 to
  // 70 around the parent's centre, which puts its own centre at -10.
  rt->StretchToParent(10, 0, 30, 0);
  EXPECT_FLOAT_EQ(rt->size().x, 160);
  EXPECT_FLOAT_EQ(child->transform().localPosition().x, -10);
  prt->SetSizeDelta({400, 100});
  // Read without a frame in between: a new parent size has to reach stretched children at once.
  EXPECT_FLOAT_EQ(rt->size().x, 360);
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
  Engine engine;
  auto parent = SceneObject::Create("parent");
  parent->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
  auto child = SceneObject::Create("child", parent.get());
  auto* rt = child->AddComponent<RectTransform>();
  rt->SetAnchoredPosition({10, 10});
  child->transform().SetLocalPosition({30, 40, 0});  // a tween or SetPosition did this
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{30, 40}));
  // Applying the rectangle writes the position again from the anchored one. Had the move not been
  // taken over into it, the child would jump back to {10, 10}.
  rt->ApplyTree();
  EXPECT_FLOAT_EQ(child->transform().localPosition().x, 30) << "the layout pass keeps it there";
}

TEST(RectTransform, WorldCornersAreLowerLeftUpperLeftUpperRightLowerRight) {
  UiFixture f;
  // Centred on {100, 200}, the box reaches 20 to each side and 10 up and down.
  SceneObject* o = f.Rect("box", 100, 200, 40, 20);
  f.Frame();
  Vector3 c[4];
  o->GetComponent<RectTransform>()->GetWorldCorners(c);
  EXPECT_EQ(c[0], (Vector3{80, 190, 0}));
  EXPECT_EQ(c[1], (Vector3{80, 210, 0}));
  EXPECT_EQ(c[2], (Vector3{120, 210, 0}));
  EXPECT_EQ(c[3], (Vector3{120, 190, 0}));
}

TEST(Canvas, ScalesFromTheReferenceResolution) {
  Engine engine;
  engine.SetScreenSize(540, 960);
  auto o = SceneObject::Create("canvas");
  auto* c = o->AddComponent<Canvas>();
  c->SetReferenceResolution({1080, 1920});
  c->SetMatchWidthOrHeight(0.5f);
  UiSystem::Get(engine).Layout();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
  // The canvas keeps its size in reference units: 540 pixels at a scale of 0.5 are 1080 units,
  // while its position below is in screen pixels, half of 540.
  EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->size().x, 1080);
  EXPECT_FLOAT_EQ(o->transform().position().x, 270) << "an overlay canvas's world is the screen";
  engine.SetScreenSize(1080, 960);
  UiSystem::Get(engine).Layout();
  // Blending in log multiplies the roots of the ratios: sqrt(1) * sqrt(0.5) is about 0.707, where
  // a plain average would give 0.75.
  EXPECT_NEAR(c->scaleFactor(), std::sqrt(0.5f), 1e-5f) << "width ratio 1 and height ratio 0.5, blended half way in log";
}

TEST(LayoutGroup, VerticalStacksChildrenAndFitsItsHeight) {
  UiFixture f;
  SceneObject* list = f.Rect("list", 200, 400, 300, 10);
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  // 10 at the left and right, 5 at the top and bottom. The children's width is thus 300 - 20 =
  // 280, whatever width they were made with.
  v->padding = {10, 10, 5, 5};
  v->spacing = 4;
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  v->fitHeight = true;
  SceneObject* a = f.Rect("a", 0, 0, 50, 40, list);
  SceneObject* b = f.Rect("b", 0, 0, 50, 60, list);
  // The preferred height wins over the rectangle's own 60, so the list needs 5 + 40 + 4 + 20 + 5 =
  // 74.
  b->AddComponent<LayoutElement>()->preferredHeight = 20;
  f.Frame();
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->size().y, 5 + 40 + 4 + 20 + 5);
  Vector3 ca[4], cb[4];
  a->GetComponent<RectTransform>()->GetWorldCorners(ca);
  b->GetComponent<RectTransform>()->GetWorldCorners(cb);
  // The list grows from 10 to 74 around its centre at 400, so its top edge moves up to 437 and the
  // children are stacked down from there.
  const float top = 400 + (5 + 40 + 4 + 20 + 5) / 2.0f;
  EXPECT_FLOAT_EQ(ca[1].y, top - 5);
  EXPECT_FLOAT_EQ(cb[1].y, top - 5 - 40 - 4);
  EXPECT_FLOAT_EQ(ca[0].x, 200 - 150 + 10);
  EXPECT_FLOAT_EQ(a->GetComponent<RectTransform>()->size().x, 280);
}

TEST(LayoutGroup, HorizontalCentresItsChildren) {
  UiFixture f;
  SceneObject* row = f.Rect("row", 200, 400, 300, 50);
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childAlignment = ChildAlignment::MiddleCenter;
  f.Rect("a", 0, 0, 40, 20, row);
  SceneObject* b = f.Rect("b", 0, 0, 60, 20, row);
  f.Frame();
  Vector3 cb[4];
  b->GetComponent<RectTransform>()->GetWorldCorners(cb);
  // 40 + 10 + 60 = 110 wide, centred in 300: starts at 95 from the left edge (50).
  EXPECT_FLOAT_EQ(cb[0].x, 50 + 95 + 50);
  // Centred across the row too: half of b's height of 20 below the row's centre at 400.
  EXPECT_FLOAT_EQ(cb[0].y, 390);
}

// The layout pass runs after the frame and again before drawing; the second is left out only where
// it could change nothing. Each case changes something after the frame and draws: what is drawn is
// laid out as a full layout would lay it out.
struct AfterFrameCase {
  const char* name;
  bool group;  // the row lays its items out itself; else they sit where their anchors put them
  // Runs after a settled drawing and gets the fixture, the row and its second child.
  std::function<void(UiFixture&, SceneObject* row, SceneObject* b)> change;
  float expectedLeft;  // b's left edge when drawn; NaN: only as a full layout puts it
};

class LaidOutBeforeDrawing : public ::testing::TestWithParam<AfterFrameCase> {};

TEST_P(LaidOutBeforeDrawing, WhatChangedAfterTheFrame) {
  UiFixture f;
  SceneObject* row = f.Rect("row", 200, 400, 300, 50);
  if (GetParam().group) row->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
  f.Rect("a", 0, 0, 40, 20, row);
  SceneObject* b = f.Rect("b", 50, 0, 60, 20, row);
  f.Frame(2);
  DrawList list;
  // Draws once before the change, so that the layout is settled and a pass wrongly left out would
  // show in the next drawing.
  SceneCollector::Collect(f.engine, 400, 800, list);
  GetParam().change(f, row, b);
  // The width is read again because a case may have changed the screen size.
  SceneCollector::Collect(f.engine, f.engine.screenWidth(), 800, list);
  Vector3 drawn[4], full[4];
  b->GetComponent<RectTransform>()->GetWorldCorners(drawn);
  // NaN equals nothing, itself included, so it has to be asked for with isnan.
  if (!std::isnan(GetParam().expectedLeft)) {
    EXPECT_FLOAT_EQ(drawn[0].x, GetParam().expectedLeft);
  }
  // The full layout is the reference and moves the same objects, so the drawn corners must be read
  // before it. Two opposite corners are enough to compare both place and size.
  UiSystem::LayoutTree(*f.canvas);
  b->GetComponent<RectTransform>()->GetWorldCorners(full);
  EXPECT_EQ(drawn[0], full[0]);
  EXPECT_EQ(drawn[2], full[2]);
}

INSTANTIATE_TEST_SUITE_P(LayoutPass, LaidOutBeforeDrawing,
                         ::testing::Values(
                             // A layout group's settings are plain fields: no change is marked, the group runs again.
                             AfterFrameCase{"GroupSpacing", true,
                                            [](UiFixture&, SceneObject* row, SceneObject*) {
                                              // The row spans 50 to 350 and a is 40 wide, so b
                                              // moves from 100 to 120.
                                              row->GetComponent<HorizontalLayoutGroup>()->spacing = 30;
                                            },
                                            50 + 40 + 30},
                             // So are the layout elements of its children.
                             AfterFrameCase{"ChildPreferredWidth", true,
                                            [](UiFixture& f, SceneObject*, SceneObject* b) {
                                              b->AddComponent<LayoutElement>();
                                              DrawList settled;
                                              // Adding a component may itself call for a layout.
                                              // Drawing here uses that up, so the plain field set
                                              // next is the only change left to notice.
                                              SceneCollector::Collect(f.engine, 400, 800, settled);
                                              b->GetComponent<LayoutElement>()->preferredWidth = 90;
                                            },
                                            50 + 40 + 10},
                             // Moved under another parent, which places nothing itself.
                             AfterFrameCase{"NewParent", false,
                                            [](UiFixture& f, SceneObject*, SceneObject* b) {
                                              // The holder sits on the fixture's canvas and has no
                                              // layout group, so b's place comes from its anchors
                                              // in the new parent alone.
                                              b->SetParent(f.Rect("holder", 300, 100, 100, 100), false);
                                            },
                                            std::numeric_limits<float>::quiet_NaN()},
                             // The screen grows: the canvas, and a row anchored to its right edge, follow.
                             AfterFrameCase{"ScreenSize", false,
                                            [](UiFixture& f, SceneObject* row, SceneObject*) {
                                              auto* rt = row->GetComponent<RectTransform>();
                                              rt->SetAnchors({1, 0}, {1, 0});
                                              // Anchored to the lower right corner, 200 left of an
                                              // edge at 400, the row stays where it was. Once the
                                              // screen is 600 wide its centre moves to 400, and b,
                                              // centred 50 further right and 60 wide, starts at
                                              // 420.
                                              rt->SetAnchoredPosition({-200, 400});
                                              DrawList settled;
                                              // Settles the new anchors first, so that only the
                                              // change of screen size is left for the next
                                              // drawing.
                                              SceneCollector::Collect(f.engine, 400, 800, settled);
                                              f.engine.SetScreenSize(600, 800);
                                            },
                                            600 - 200 + 50 - 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame at rest lays nothing out: a group that placed its children runs again only once
// something changed, a marked change or one of its plain settings.
class CountingGroup : public HorizontalLayoutGroup {
 public:
  int runs = 0;
  // Counts the run and leaves the placing to the base class, so the group behaves like a normal
  // one.
  void Layout() override {
    ++runs;
    HorizontalLayoutGroup::Layout();
  }
};

TEST(LayoutPass, AFrameAtRestRunsNoGroupAndAChangedSettingRunsItAgain) {
  UiFixture f;
  SceneObject* row = f.Rect("row", 200, 400, 300, 50);
  auto* group = row->AddComponent<CountingGroup>();
  // Without this the preferred width set on the first child below would not change its width.
  group->childControlWidth = true;  // the children take their preferred widths
  SceneObject* a = f.Rect("a", 0, 0, 40, 20, row);
  SceneObject* b = f.Rect("b", 0, 0, 60, 20, row);
  auto* element = a->AddComponent<LayoutElement>();
  f.Frame(2);
  DrawList list;
  SceneCollector::Collect(f.engine, 400, 800, list);
  // Only differences from this count are checked; how many runs the first layout takes is left
  // open.
  const int settled = group->runs;
  f.Frame(5);
  SceneCollector::Collect(f.engine, 400, 800, list);
  EXPECT_EQ(group->runs, settled) << "five frames and a drawing at rest";
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"its spacing", [&] { group->spacing = 12; }},
      {"the first child's preferred width", [&] { element->preferredWidth = 70; }},
      {"a child moved (a marked change)",
       [&] {
         // The group places b again and overrides this position, so the 3 does not appear in the
         // final corner check.
         b->GetComponent<RectTransform>()->SetAnchoredPosition({3, 3});
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const int before = group->runs;
    c.change();
    f.Frame(2);  // the pass that placed the children anew, and one that finds nothing more to do
    EXPECT_GT(group->runs, before);
    const int after = group->runs;
    // The group's own placing of its children must not count as a new change, or it would run in
    // each of these frames.
    f.Frame(3);
    EXPECT_EQ(group->runs, after) << "and at rest again";
  }
  Vector3 corners[4];
  b->GetComponent<RectTransform>()->GetWorldCorners(corners);
  // The changes add up over the loop: the row's left edge at 50, then 70 for the first child and
  // 12 of spacing make 132.
  EXPECT_FLOAT_EQ(corners[0].x, 50 + 70 + 12) << "laid out with the last settings: after the first child's width and the spacing";
}

TEST(LayoutPass, APanelSwitchedOffWhileTheScreenChangedSizeHasTheNewSizeWhenSwitchedOn) {
  UiFixture f;
  auto panel = SceneObject::Create("panel", f.canvas.get());
  auto* rt = panel->AddComponent<RectTransform>();
  rt->StretchToParent(10, 10, 10, 10);
  auto inner = SceneObject::Create("inner", panel.get());
  auto* innerRect = inner->AddComponent<RectTransform>();
  innerRect->StretchToParent();
  f.Frame();
  EXPECT_FLOAT_EQ(innerRect->size().x, 380);
  panel->SetActive(false);
  // The resize and the frame after it happen while the panel is off, so no pass lays the panel out
  // at the new size.
  f.engine.SetScreenSize(800, 600);
  f.Frame();
  panel->SetActive(true);
  // Read straight after switching on: 800 less 10 at each side is 780. The inner rectangle fills
  // the panel, so its height of 600 - 20 = 580 shows that the new size reached the second level
  // too.
  EXPECT_FLOAT_EQ(rt->size().x, 780) << "before any layout pass has seen it on";
  EXPECT_FLOAT_EQ(innerRect->size().y, 580);
}

}  // namespace
}  // namespace Platform
