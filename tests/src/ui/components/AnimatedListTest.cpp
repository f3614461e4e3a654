// The strip of many items: views only for what shows, views reused as it scrolls, widths changed at
// once and over time (keeping the item's end in place), and the smooth scroll to an item.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/AnimatedList.h"

namespace Tillbrook::Game {
namespace {

// Drives a horizontal list through scrolling and width changes and checks which views exist and
// where they stand. The list calls back into this struct: one callback builds a view and counts
// it, the other records the index a view was filled with. Tests change the list, run frames where
// an effect takes time, and compare that record with the list's own item positions. The callbacks
// hold a pointer to the struct, so it has to stay in place while the list uses them.
struct Strip : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> root = Object("root");
  AnimatedHorizontalList* strip = nullptr;
  int made = 0;
  std::map<Platform::SceneObject*, int> shows;  // what each view was last filled with
  explicit Strip(int items, float viewport = 1000) {
    root->AddComponent<Platform::RectTransform>()->SetSizeDelta({2000, 2000});
    strip = AnimatedHorizontalList::Create(root.get(), {viewport, 300});
    strip->Init(
        [this](Platform::SceneObject& content) {
          ++made;
          auto view = Platform::SceneObject::Create("Card", &content);
          view->AddComponent<Platform::RectTransform>();
          return view;
        },
        [this](int index, Platform::SceneObject& view) { shows[&view] = index; });
    // Parentheses pick the constructor that takes a count and a value: this many items, each 220
    // wide.
    strip->ResetItems(std::vector<float>(static_cast<size_t>(items), 220));
    Frame();
  }
  // The item each shown view is filled with is the item it stands at.
  void ExpectViewsMatchItems() {
    // Items without a view are skipped, so this covers what is on screen at the time of the call.
    for (int i = 0; i < strip->ItemCount(); ++i)
      if (Platform::SceneObject* view = strip->GetViewIfVisible(i)) {
        EXPECT_EQ(shows[view], i);
        EXPECT_FLOAT_EQ(view->GetComponent<Platform::RectTransform>()->anchoredPosition().x, strip->ItemStart(i));
      }
  }
};

TEST(AnimatedHorizontalList, MakesViewsOnlyForWhatShowsAndReusesThemWhileScrolling) {
  Strip s(500);
  const int shownAtStart = s.strip->VisibleCount();
  EXPECT_GE(shownAtStart, 5) << "1000 of view over cards of 220";
  EXPECT_LE(shownAtStart, 6);
  EXPECT_EQ(s.strip->GetViewIfVisible(40), nullptr) << "an item far off screen has no view";
  std::set<Platform::SceneObject*> seen;
  // 200 steps of 300 scroll 60,000 of the 110,000 that the items take up, so the end of the strip
  // is not reached. A negative x moves the content left and raises the offset.
  for (int step = 0; step < 200; ++step) {
    s.strip->scroll()->MoveContent({-300, 0});
    s.Frame();
    for (int i = 0; i < s.strip->ItemCount(); ++i)
      if (auto* v = s.strip->GetViewIfVisible(i)) seen.insert(v);
  }
  EXPECT_GT(s.strip->ScrollOffset(), 50'000);
  EXPECT_LE(s.made, shownAtStart + 2) << "views that left the view come back for the items that came in";
  // The counts match only if the views found on screen along the way are exactly the ones built.
  EXPECT_EQ(seen.size(), static_cast<size_t>(s.made));
  s.ExpectViewsMatchItems();
}

TEST(AnimatedHorizontalList, AWidthChangeMovesTheItemsAfterIt) {
  Strip s(10);
  // An item starts at the sum of the widths before it: 220 + 245 = 465 for item 2. No frame runs
  // in between, so the change has to act at once.
  s.strip->RequestChangeItemSize(1, 245);
  EXPECT_FLOAT_EQ(s.strip->ItemStart(2), 465);
  s.strip->RequestChangeItemSize(0, 0);
  EXPECT_FLOAT_EQ(s.strip->ItemStart(1), 0);
  s.ExpectViewsMatchItems();
}

TEST(AnimatedHorizontalList, AResizeOverTimeKeepsTheItemsEndWhereItWas) {
  Strip s(20);
  s.strip->ScrollTo(8);
  s.Frame();
  // As the width goes to 0 the item's end falls from 1320 to 1100, so the scroll offset has to
  // drop by 220 too for the end to stay put on screen.
  const float endBefore = s.strip->ItemStart(5) + s.strip->ItemWidth(5) - s.strip->ScrollOffset();
  auto resize = s.strip->StartRoutine(s.strip->AnimateItemSize(5, 220, 0, 0.2f, true));
  s.Frame(30);
  EXPECT_FALSE(resize.IsRunning());
  EXPECT_FLOAT_EQ(s.strip->ItemWidth(5), 0);
  EXPECT_NEAR(s.strip->ItemStart(5) + s.strip->ItemWidth(5) - s.strip->ScrollOffset(), endBefore, 0.5f);
}

TEST(AnimatedHorizontalList, ASmoothScrollEndsAtTheItem) {
  Strip s(50);
  auto scroll = s.strip->StartRoutine(s.strip->SmoothScrollTo(20, 1.0f));
  // 30 frames are half a second; the 40 more below take it past the full second.
  s.Frame(30);
  EXPECT_TRUE(scroll.IsRunning()) << "half way after half the time";
  EXPECT_GT(s.strip->ScrollOffset(), 0);
  EXPECT_LT(s.strip->ScrollOffset(), s.strip->ItemStart(20));
  s.Frame(40);
  EXPECT_FALSE(scroll.IsRunning());
  EXPECT_FLOAT_EQ(s.strip->ScrollOffset(), s.strip->ItemStart(20));
  s.ExpectViewsMatchItems();
}

}  // namespace
}  // namespace Tillbrook::Game
