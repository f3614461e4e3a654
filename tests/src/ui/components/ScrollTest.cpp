// List sizing from the items, the notch padding, and the culling of item canvases off screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/ScrollLists.h"

namespace Tillbrook::Game {
namespace {

// A horizontal list of n items, each 200 wide, with a step of 20 between them and an offset of 40
// added once. The content starts only 10 wide, so the widths expected below can come only from the
// sizing.
struct List : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> viewport = Object("viewport");
  std::shared_ptr<Platform::SceneObject> content = Object("content", viewport.get());
  ScrollContentBehavior* sizing = content->AddComponent<ScrollContentBehavior>();
  std::vector<std::shared_ptr<Platform::SceneObject>> items;
  explicit List(int n, float viewportWidth = 400) {
    viewport->AddComponent<Platform::RectTransform>()->SetSizeDelta({viewportWidth, 300});
    auto* c = content->AddComponent<Platform::RectTransform>();
    c->SetSizeDelta({10, 300});
    content->AddComponent<Platform::HorizontalLayoutGroup>();
    sizing->content = Platform::SceneObject::HandleOf(c);
    sizing->parentRectTransform_ = Platform::SceneObject::HandleOf(viewport->GetComponent<Platform::RectTransform>());
    sizing->Horizontal = true;
    sizing->step = 20;
    sizing->offset = 40;
    for (int i = 0; i < n; ++i) {
      items.push_back(Object("item", content.get()));
      auto* rt = items.back()->AddComponent<Platform::RectTransform>();
      rt->SetSizeDelta({200, 280});
      sizing->Children.push_back(Platform::SceneObject::HandleOf(rt));
    }
  }
  // The safe area and orientation are set on Screen itself and not on the engine, so they would
  // outlast the fixture and reach the next test if they were not reset.
  ~List() {
    Platform::Screen::SetSafeArea(std::nullopt);
    Platform::Screen::SetOrientation(std::nullopt);
  }
};

TEST(ScrollContent, SizesToTheActiveItemsWithTheirSpacing) {
  List l(3);
  l.Frame();
  // Three items, two gaps and the offset: 3 * 200 + 2 * 20 + 40 = 680.
  EXPECT_FLOAT_EQ(l.content->GetComponent<Platform::RectTransform>()->sizeDelta().x, 680);
  l.items[1]->SetActive(false);
  // An inactive item drops out together with its gap: 2 * 200 + 20 + 40 = 460. ComputeSize is
  // called directly, so no frame is needed to see it.
  EXPECT_FLOAT_EQ(l.sizing->ComputeSize().x, 460);
}

TEST(ScrollContent, AShortListTakesTheViewportsWidthWhenAsked) {
  // One item needs 200 + 40 = 240, far less than the viewport's 900, so the viewport's width
  // decides.
  List l(1, 900);
  l.sizing->SupportMinSizeAsParent = true;
  l.Frame();
  EXPECT_FLOAT_EQ(l.content->GetComponent<Platform::RectTransform>()->sizeDelta().x, 900);
}

TEST(ScrollContent, RotatingOnANotchedScreenSwapsThePaddings) {
  List l(5);
  l.engine.SetScreenSize(1920, 1080);
  // The area runs from 80 to 1840 on a screen 1920 wide, so both sides are inset by 80. The
  // rectangle alone cannot tell where the notch is; the orientation decides which side gets 80 and
  // which keeps 10.
  Platform::Screen::SetSafeArea(Platform::Rect{80, 0, 1760, 1080});
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::LandscapeLeft);
  l.Frame(2);
  auto* layout = l.content->GetComponent<Platform::HorizontalLayoutGroup>();
  EXPECT_FLOAT_EQ(layout->padding.left, 80);
  EXPECT_FLOAT_EQ(layout->padding.right, 10);
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::LandscapeRight);
  l.Frame(2);
  EXPECT_FLOAT_EQ(layout->padding.left, 10);
  EXPECT_FLOAT_EQ(layout->padding.right, 80);
}

TEST(SlotsScroll, SwitchesOffItemCanvasesWithNoCornerOnScreen) {
  TestUi::ComponentsFixture f;
  f.engine.SetScreenSize(400, 800);
  auto root = f.Object("canvas");
  root->AddComponent<Platform::Canvas>()->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
  auto view = f.Object("view", root.get());
  auto* viewRect = view->AddComponent<Platform::RectTransform>();
  viewRect->StretchToParent();
  auto content = f.Object("content", view.get());
  auto* contentRect = content->AddComponent<Platform::RectTransform>();
  // With anchor and pivot at the lower-left corner, item positions can be read as screen pixels
  // from that corner while nothing is scrolled.
  contentRect->SetAnchors({0, 0}, {0, 0});
  contentRect->SetPivot({0, 0});
  contentRect->SetSizeDelta({400, 1600});
  // An item on screen, one above it, and one larger than the screen with every corner outside.
  struct Spec {
    float x, y, w, h;
  };
  std::vector<Platform::Canvas*> canvases;
  // Positions are item centres. The first spans y 350 to 450, the second 1050 to 1150 above the
  // 800 high screen, and the third x -300 to 700 and y -600 to 1400, which puts its four corners
  // outside.
  for (Spec s : {Spec{200, 400, 100, 100}, Spec{200, 1100, 100, 100}, Spec{200, 400, 1000, 2000}}) {
    auto item = f.Object("item", content.get());
    auto* rt = item->AddComponent<Platform::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({s.x, s.y});
    rt->SetSizeDelta({s.w, s.h});
    canvases.push_back(item->AddComponent<Platform::Canvas>());
  }
  auto* scroll = view->AddComponent<SlotsScroll>();
  scroll->SetContent(contentRect);
  // Collecting comes after the items exist, and the frame after it comes before Init, whose result
  // is checked without another step.
  scroll->CollectChildren();
  f.Frame();
  scroll->Init(nullptr);
  EXPECT_TRUE(canvases[0]->enabled());
  EXPECT_FALSE(canvases[1]->enabled());
  EXPECT_FALSE(canvases[2]->enabled()) << "covers the screen but no corner is on it";
  // What changes inside an item while it is off the screen is in place once it comes back.
  auto label = f.Object("label", &canvases[1]->gameObject());
  auto* labelRect = label->AddComponent<Platform::RectTransform>();
  labelRect->SetAnchors({0, 0}, {0, 0});
  labelRect->SetPivot({0, 0});
  labelRect->SetSizeDelta({30, 30});
  f.Frame();
  // Moved while the canvas of its item is switched off, so the new position has to survive until
  // that canvas is on again.
  labelRect->SetAnchoredPosition({50, 60});
  // Moving down by 500 brings the second item's centre from 1100 to 600, on the screen, and takes
  // the first from 400 to -100, below it.
  scroll->MoveContent({0, -500});
  f.Frame();
  EXPECT_FALSE(canvases[0]->enabled()) << "scrolled down and away";
  EXPECT_TRUE(canvases[1]->enabled());
  Platform::Vector3 item[4], inside[4];
  canvases[1]->gameObject().GetComponent<Platform::RectTransform>()->GetWorldCorners(item);
  labelRect->GetWorldCorners(inside);
  // Corner 0 is the lower left. The label is anchored to that corner of its item, so the distance
  // between the two corners is its anchored position.
  EXPECT_FLOAT_EQ(inside[0].x - item[0].x, 50);
  EXPECT_FLOAT_EQ(inside[0].y - item[0].y, 60);
}

// Every item is culled by where its rectangle is now: moved, resized or given another parent while
// it was off the screen, and under a content that is scaled and turned.
TEST(SlotsScroll, CullsEachItemByWhereItsRectangleIsNow) {
  TestUi::ComponentsFixture f;
  f.engine.SetScreenSize(400, 800);
  auto root = f.Object("canvas");
  auto* canvas = root->AddComponent<Platform::Canvas>();
  canvas->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
  // At this scale the 400 by 800 screen is 320 by 640 canvas units, so content units and screen
  // pixels differ and mixing them up would show.
  canvas->SetConstantScaleFactor(1.25f);
  auto view = f.Object("view", root.get());
  view->AddComponent<Platform::RectTransform>()->StretchToParent();
  auto content = f.Object("content", view.get());
  auto* contentRect = content->AddComponent<Platform::RectTransform>();
  contentRect->SetAnchors({0, 0}, {0, 0});
  contentRect->SetPivot({0, 0});
  contentRect->SetSizeDelta({320, 4000});
  // A slight turn means an item's corners no longer share the same x or y, so checking a single
  // edge would not be enough.
  content->transform().SetLocalEulerAngles({0, 0, 3});
  std::vector<Platform::Canvas*> items;
  std::vector<Platform::RectTransform*> rects;
  for (int i = 0; i < 40; ++i) {
    auto item = f.Object("item", content.get());
    auto* rt = item->AddComponent<Platform::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({160, 50 + 100.0f * static_cast<float>(i)});
    rt->SetSizeDelta({200, 80});
    rects.push_back(rt);
    items.push_back(item->AddComponent<Platform::Canvas>());
  }
  auto holder = f.Object("holder", content.get());
  auto* holderRect = holder->AddComponent<Platform::RectTransform>();
  holderRect->SetAnchors({0, 0}, {0, 0});
  holderRect->SetPivot({0, 0});
  // At 0.3 scale from the content's origin, a child's distance and size both shrink to three
  // tenths.
  holder->transform().SetLocalScale({0.3f, 0.3f, 1});
  auto* scroll = view->AddComponent<SlotsScroll>();
  scroll->SetContent(contentRect);
  // Without inertia the content moves only as far as MoveContent says and does not drift during
  // the frames.
  scroll->inertia = false;
  scroll->CollectChildren();
  f.Frame();
  scroll->Init(nullptr);
  // Works out the expected state afresh from each item's world corners, edges included, and
  // compares it with the canvas. Requiring some items on and some off keeps a step from passing
  // when the whole list is in one state.
  const auto expectEachAsItsCorners = [&](const char* step) {
    int on = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      Platform::Vector3 w[4];
      rects[i]->GetWorldCorners(w);
      bool seen = false;
      for (const auto& p : w) seen = seen || (p.x >= 0 && p.x <= 400 && p.y >= 0 && p.y <= 800);
      EXPECT_EQ(items[i]->enabled(), seen) << step << ", item " << i;
      on += seen;
    }
    EXPECT_GT(on, 0) << step;
    EXPECT_LT(on, static_cast<int>(items.size())) << step;
  };
  expectEachAsItsCorners("at the top");
  scroll->MoveContent({0, -900});
  f.Frame();
  expectEachAsItsCorners("scrolled");
  // The three items changed next have to be culled at this point, or the test would not cover
  // changes made off the screen.
  ASSERT_FALSE(items[30]->enabled());
  ASSERT_FALSE(items[35]->enabled());
  ASSERT_FALSE(items[38]->enabled());
  // Its centre drops from 3050 to 1300 in the content.
  rects[30]->SetAnchoredPosition({160, 1300});             // onto the screen, while culled
  // The centre stays at 3550, but half of 4700 is 2350, so the lower edge comes down to 1200.
  rects[35]->SetSizeDelta({200, 4700});                    // tall enough to reach it
  // Passing false keeps the local position, so under the holder the centre goes from 3850 to 0.3 *
  // 3850 = 1155.
  items[38]->gameObject().SetParent(holder.get(), false);  // a third its size and distance
  // A scroll of one unit hardly moves anything, so the items that come on do so because of their
  // own changes.
  scroll->MoveContent({0, -1});
  f.Frame();
  expectEachAsItsCorners("changed off the screen, then scrolled");
  EXPECT_TRUE(items[30]->enabled());
  EXPECT_TRUE(items[35]->enabled());
  EXPECT_TRUE(items[38]->enabled());
  // This is more than the 901 scrolled so far. Some item must still be on the screen afterwards,
  // so the content may not follow the whole distance.
  scroll->MoveContent({0, 2000});
  f.Frame();
  expectEachAsItsCorners("back to the top");
}

}  // namespace
}  // namespace Tillbrook::Game
