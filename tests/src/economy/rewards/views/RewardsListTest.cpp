// Reward lists: one item per distinct reward, reused across calls; the two-row views' rows; the
// rewards tooltip kept inside the screen.
#include <gtest/gtest.h>

#include "economy/rewards/views/RewardsView.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// Wires a view by hand the way SetRewards needs it: the containers and the item template are in
// place before a test passes any rewards. TView picks the layout under test.
template <class TView>
struct ListWorld {
  ListWorld() {
    root = RewardViewLooks::Ui(nullptr, "List");
    auto main = RewardViewLooks::Ui(root.get(), "Main");
    view = root->AddComponent<TView>();
    view->mainContainer_ = main->handle();
    // secondRow_ is there only in the two-row views; if constexpr drops this branch for a plain
    // RewardsView, which would not compile with it.
    if constexpr (std::is_base_of_v<RewardsTwoRowView, TView>) {
      auto second = RewardViewLooks::Ui(root.get(), "Second");
      view->secondRow_ = second->handle();
    }
    // Called with the parent to build under, it makes a new item each time, so the number of items
    // shows how often the view asked for one.
    view->rewardTemplate_ = [](Platform::SceneObject& p) { return RewardViewLooks::Item(p, {100, 120}); };
  }
  ~ListWorld() { Platform::SceneObject::Destroy(root.get()); }
  // GetAllRewardItemViews also returns items that are switched off and kept for reuse, so the ones
  // on show have to be picked out by their active flag.
  std::vector<RewardViewItem*> Shown() const {
    std::vector<RewardViewItem*> out;
    for (RewardViewItem* i : view->GetAllRewardItemViews())
      if (i->gameObject().activeSelf()) out.push_back(i);
    return out;
  }
  AppTest::World world;
  std::shared_ptr<Platform::SceneObject> root;
  // The component belongs to root's object, so this pointer is good until the destructor destroys
  // root.
  TView* view = nullptr;
};

TEST(RewardsViewTest, OneItemPerRewardReusedAndSwitchedOffWhenGone) {
  ListWorld<RewardsView> w;
  // Items are keyed by reward, and both coins entries have the key "coins". The later count
  // replaces the earlier one, so the text is 700, not the sum of 1200.
  w.view->SetRewards({{RewardTypes::coins, 500, ""}, {RewardTypes::coins, 700, ""}, {RewardTypes::freeUndo, 2, ""}});
  ASSERT_EQ(w.Shown().size(), 2u) << "two coins rewards share one item";
  // Kept across the next SetRewards on purpose: the pointer stays good because the view switches
  // an unlisted item off and leaves it in the map.
  RewardViewItem* coins = w.view->rewardsMap_.at("coins").get();
  EXPECT_EQ(coins->text(), "700") << "the later one shows";
  EXPECT_EQ(coins->gameObject().name(), "coins");
  EXPECT_EQ(*coins->sprite(), *RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins));
  w.view->SetRewards({{RewardTypes::freeUndo, 4, ""}});
  ASSERT_EQ(w.Shown().size(), 1u);
  EXPECT_FALSE(coins->gameObject().activeSelf()) << "a reward no longer listed is switched off";
  EXPECT_EQ(w.view->rewardsMap_.at("freeUndo")->text(), "x4");
  EXPECT_EQ(w.view->GetAllRewardItemViews().size(), 2u) << "items are reused, not made again";
}

TEST(RewardsViewTest, CoinsRowViewPutsEveryOtherRewardInTheSecondRow) {
  ListWorld<RewardsTwoRowViewCoins> w;
  // With coins alone the second row has nothing to hold and is switched off; the next call has to
  // switch it on again for freeSpin.
  w.view->SetRewards({{RewardTypes::coins, 5, ""}});
  EXPECT_FALSE(w.view->secondRow_->activeSelf());
  w.view->SetRewards({{RewardTypes::coins, 5, ""}, {RewardTypes::freeSpin, 1, ""}});
  EXPECT_TRUE(w.view->secondRow_->activeSelf());
  EXPECT_EQ(w.view->rewardsMap_.at("freeSpin")->gameObject().parent(), w.view->secondRow_.get());
  EXPECT_EQ(w.view->rewardsMap_.at("coins")->gameObject().parent(), w.view->mainContainer_.get());
}

// The sorted view's rows for one to eight rewards (main row = M, second = S).
TEST(RewardsViewTest, SortedViewRowsForOneToEightRewards) {
  // One letter for each reward in list order, with the row for n rewards at index n - 1. Up to
  // three stay in the main row; from four on it takes half, rounded up: 4 gives 2 + 2, not 3 + 1,
  // and 7 gives 4 + 3.
  const std::vector<std::string> rows = {"M", "MM", "MMM", "MMSS", "MMMSS", "MMMSSS", "MMMMSSS", "MMMMSSSS"};
  // All eight types differ, since two rewards of one type would share an item and the rows would
  // come out short.
  const RewardTypes types[] = {RewardTypes::coins,          RewardTypes::freeUndo,    RewardTypes::freeWildCard,
                               RewardTypes::freeExtraCards, RewardTypes::freeLevels,  RewardTypes::freeSpin,
                               RewardTypes::VIPPoints,      RewardTypes::goldenTicket};
  for (int n = 1; n <= 8; ++n) {
    // A new view for each count, so that no item or row state is left over from the one before.
    ListWorld<RewardsTwoRowViewSorted> w;
    std::vector<RewardData> rewards;
    for (int i = 0; i < n; ++i) rewards.push_back({types[i], 1, ""});
    w.view->SetRewards(rewards);
    std::string got;
    for (const RewardData& r : rewards)
      got += w.view->rewardsMap_.at(std::string(RewardTypeName(r.RewardType)))->gameObject().parent() == w.view->secondRow_.get()
                 ? "S"
                 : "M";
    EXPECT_EQ(got, rows[size_t(n - 1)]) << n << " rewards";
    EXPECT_EQ(w.view->secondRow_->activeSelf(), n > 3) << n << " rewards";
  }
}

// Positions are measured from the screen's centre, which spans -500 to 500; a 400-wide container
// reaches 200 to each side, so its x may go from -300 to 300.
TEST(RewardsTooltipTest, AContainerStickingOutIsAlignedToTheScreensEdge) {
  // A 400-wide container in a 1000-wide screen.
  EXPECT_FLOAT_EQ(RewardsTooltip::KeepInside(-300, 400, 1000), -300) << "already inside";
  // At -400 the left edge would lie at -600, 100 outside, so x moves to -300. At 450 the right
  // edge would be at 650, and x comes back to 300.
  EXPECT_FLOAT_EQ(RewardsTooltip::KeepInside(-400, 400, 1000), -300) << "left edges aligned";
  EXPECT_FLOAT_EQ(RewardsTooltip::KeepInside(450, 400, 1000), 300) << "right edges aligned";
}

}  // namespace
