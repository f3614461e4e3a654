/*
 * Scrolls a recycling list over rows of two sizes and checks that it makes few holders, reuses
 * them by type and lands on the offsets asked for. The fixture builds a view 400 high with its
 * content, and gives the list an adapter that records which holders it made and which index each
 * was last bound to. Tests scroll or change the adapter, step a frame, then compare the visible
 * indices and offsets with sums of the row sizes.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {
namespace {

using TestUi::UiFixture;

// 100 rows: every tenth a header of 80, the others of 40.
class Rows : public RecyclingList::Adapter {
 public:
  int Count() const override { return count; }
  std::string TypeOf(int i) const override { return i % 10 == 0 ? "header" : "row"; }
  float SizeOf(int i) const override { return i % 10 == 0 ? 80.0f : 40.0f; }
  std::shared_ptr<SceneObject> CreateHolder(const std::string& type, SceneObject& content) override {
    ++created[type];
    // The holder is named after its type, which is what Bind compares to catch a holder reused for
    // the wrong type.
    return SceneObject::Create(type, &content);
  }
  void Bind(int index, SceneObject& holder) override {
    // Overwritten on each reuse, so the map holds the item a holder shows now and reveals one that
    // was moved without being bound again.
    bound[&holder] = index;
    EXPECT_EQ(holder.name(), TypeOf(index)) << "a holder only ever shows its own type";
  }
  int count = 100;
  std::map<std::string, int> created;
  std::map<SceneObject*, int> bound;
};

struct ListFixture : UiFixture {
  SceneObject* view;
  ScrollRect* scroll;
  RecyclingList* list;
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  ListFixture() {
    view = Rect("list", 200, 400, 300, 400);
    scroll = view->AddComponent<ScrollRect>();
    auto content = SceneObject::Create("content", view);
    scroll->SetContent(content->AddComponent<RectTransform>());
    list = view->AddComponent<RecyclingList>();
    list->extent = 0;
    Frame();
    list->SetAdapter(rows);
    Frame();
  }
};

TEST(RecyclingList, MakesOnlyWhatShows) {
  ListFixture f;
  // 400 of view: header 80 + 8 rows of 40 = 400, so items 0..9 meet the view (9 touches its edge).
  const auto visible = f.list->VisibleIndices();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front(), 0);
  // Item 10 starts at 80 + 9 * 40 = 440, beyond the view's 400, so this bound leaves room for one
  // item more than can be seen.
  EXPECT_LE(visible.back(), 10);
  EXPECT_FLOAT_EQ(f.list->ContentLength(), 10 * 80 + 90 * 40);
  EXPECT_LE(f.rows->created["row"] + f.rows->created["header"], 11);
}

TEST(RecyclingList, ScrollingReusesHoldersOfTheSameType) {
  ListFixture f;
  const size_t before = f.list->createdHolderCount();
  std::set<SceneObject*> seen;
  for (int step = 0; step < 60; ++step) {
    // 60 steps of 70 add up to 4200, more than the furthest offset of 4400 - 400 = 4000, so the
    // walk crosses nearly the whole list.
    f.scroll->MoveContent({0, 70});
    f.Frame();
    for (int i : f.list->VisibleIndices()) seen.insert(f.list->HolderOf(i));
  }
  EXPECT_GT(f.list->ScrollOffset(), 3000);
  EXPECT_LE(f.list->createdHolderCount(), before + 4) << "holders leaving the view come back for new items";
  EXPECT_LE(seen.size(), 16u);
  for (int i : f.list->VisibleIndices()) {
    SceneObject* h = f.list->HolderOf(i);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f.rows->bound[h], i);
    Vector3 c[4];
    h->GetComponent<RectTransform>()->GetWorldCorners(c);
    // A reused holder has to take the size of its new item; corners 0 and 1 are the lower and
    // upper left, so their difference is the height.
    EXPECT_NEAR(c[1].y - c[0].y, f.rows->SizeOf(i), 1e-3f);
  }
}

// The pivot says where in the view the item lands: 0 at the start, 1 at the end. The offset is the
// item's start minus pivot * (400 - item size), held between 0 and 4000. Item 20 at 0.5 gives 880
// - 160 = 720; item 99 starts at 4360 and is held at 4000.
struct ScrollCase {
  int index;
  float pivot;
  float expectedOffset;
};

class ScrollTo : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTo, BringsTheItemWhereAsked) {
  ListFixture f;
  const ScrollCase& c = GetParam();
  f.list->ScrollToIndex(c.index, 0, c.pivot);
  f.Frame();
  EXPECT_NEAR(f.list->ScrollOffset(), c.expectedOffset, 1e-2f);
  const auto v = f.list->VisibleIndices();
  EXPECT_NE(std::find(v.begin(), v.end(), c.index), v.end());
}

// Item 20 (a header) starts at 2 headers + 18 rows = 880.
INSTANTIATE_TEST_SUITE_P(Table, ScrollTo,
                         ::testing::Values(ScrollCase{20, 0, 880}, ScrollCase{20, 1, 880 - (400 - 80)},
                                           ScrollCase{20, 0.5f, 880 - 160}, ScrollCase{0, 0.5f, 0},
                                           ScrollCase{99, 0, 4400 - 400}));

TEST(RecyclingList, SmoothScrollGetsThereOverTime) {
  ListFixture f;
  f.list->ScrollToIndex(50, 0, 0, 0.5f);
  f.Frame();
  EXPECT_TRUE(f.list->scrolling());
  // Five headers and 45 rows come before item 50, so the target is 2200, and one frame must not
  // reach it yet.
  EXPECT_LT(f.list->ScrollOffset(), 5 * 80 + 45 * 40);
  for (int i = 0; i < 40; ++i) f.Frame();
  EXPECT_FALSE(f.list->scrolling());
  EXPECT_NEAR(f.list->ScrollOffset(), 5 * 80 + 45 * 40, 1e-2f);
}

TEST(RecyclingList, RefreshAfterTheCountShrinks) {
  ListFixture f;
  f.list->ScrollToIndex(90, 0, 0);
  f.Frame();
  f.rows->count = 5;
  // The adapter does not announce its new count, so the list has to be told. Five items take 80 +
  // 4 * 40 = 240 of the 400 in view, which leaves nothing to scroll.
  f.list->Refresh();
  f.Frame();
  EXPECT_FLOAT_EQ(f.list->ScrollOffset(), 0) << "clamped back: everything fits";
  const auto v = f.list->VisibleIndices();
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v.back(), 4);
}

}  // namespace
}  // namespace Platform
