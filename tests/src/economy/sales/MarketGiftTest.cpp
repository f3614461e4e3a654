// The market gift over a main sale with gifts: each purchase of a listed product opens one gift,
// drawn before the dialog (never coins first), kept in the sale's record until collected; a
// purchase of another product or while a gift is shown opens none; the last gift ends the sale;
// a gift picked but not collected comes back the same after a restart, one only drawn comes back
// drawn anew.
#include <gtest/gtest.h>

#include "SalesTestSupport.h"
#include "economy/sales/MarketGift.h"
#include "platform/engine/Random.h"

namespace {

using namespace SalesTest;

RewardData Gift(RewardTypes type, int32_t count) {
  RewardData r;
  r.RewardType = type;
  r.Count = count;
  return r;
}

// Drives the gift manager directly over a real sale module, with a recorder in place of the
// dialog. The module comes first, since the gift manager is built on its main sale manager; the
// facts are kept as a member so that a module made after a restart can be given the same ones.
class MarketGiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.list->activeSaleKinds = {"MarketGift"};
    BaseSale sale = Sale("MarketGift", {});
    sale.startDateString = "01.01.2025 00:00";
    sale.endDateString = "10.01.2025 00:00";
    MarketGiftData gifts;
    // The coins gift goes in with a count of 0, which is replaced by a price: with a level price
    // of 800 the first test expects 800 * 5 = 4000.
    gifts.rewards = {Gift(RewardTypes::coins, 0), Gift(RewardTypes::freeWildCard, 2), Gift(RewardTypes::freeUndo, 3)};
    sale.marketGiftData = gifts;
    w.list->sales = {sale};
    facts = w.Facts();
    facts.marketGiftEventRuns = [] { return true; };
    module = std::make_unique<CommonSaleManager>();
    module->SetFacts(facts);
    module->InitNow();
    module->Refresh();
    module->mainSaleManager().StartCurrentSale();
    Make();
  }
  // Also called after a restart, once the new module stands. The new manager then knows a gift
  // only through the history and the sale. The random generator is not made again, so later draws
  // go on from where it stopped instead of repeating the sequence of seed 7.
  void Make() {
    MarketGiftManager::Services s;
    s.levelPrice = [] { return 800; };
    s.history = [this] { return w.history; };
    s.random = &random;
    // Records the gift and keeps the closing callback without calling it, so a gift stays on show
    // until a test closes it.
    s.showDialog = [this](const BaseSale&, const RewardData& gift, bool pending, std::function<void()> closed) {
      dialogs.push_back({gift, pending});
      close = std::move(closed);
    };
    gifts = std::make_unique<MarketGiftManager>(module->mainSaleManager(), s);
    // The pending record has to be handed over before the refresh; after a restart it is what
    // brings an uncollected gift back.
    gifts->InjectDependencies(w.history->salePendingRewards);
    gifts->Refresh();
  }
  void Buy(const std::string& product) {
    Corvanta::Core::Payments::Transaction t(product, "com.tillbrook." + product);
    gifts->OnPaymentSuccess(t);
  }
  // The player picks a box and collects the gift.
  void Collect() {
    // Needs a gift on show, since the result of GiftBeingShown is dereferenced unchecked. Picking
    // comes before applying, and closing comes last; the callback may be empty, as when a pending
    // gift is shown with nullptr.
    gifts->OnRewardSelected();
    gifts->OnApplyRewards({*gifts->GiftBeingShown()});
    if (close) close();
  }
  // Looked up anew on each call, because the current sale belongs to whichever module stands now.
  MarketGiftData& Data() { return *module->mainSaleManager().CurrentSale().marketGiftData; }
  struct Shown {
    RewardData gift;
    bool pending;
  };
  SaleWorld w;
  SaleFacts facts;
  Platform::RandomGenerator random{7};
  std::unique_ptr<CommonSaleManager> module;
  std::unique_ptr<MarketGiftManager> gifts;
  std::vector<Shown> dialogs;
  std::function<void()> close;
};

TEST_F(MarketGiftTest, EachListedPurchaseOpensOneGiftNeverCoinsFirstAndTheLastEndsTheSale) {
  ASSERT_TRUE(module->mainSaleManager().IsAllowed());
  EXPECT_EQ(Data().rewards[0].Count, 800 * 5) << "the coins gift is priced by the last opened level";
  Buy("farmers_pack");
  EXPECT_TRUE(dialogs.empty()) << "not a listed product";
  Buy("coin_pack_s");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(dialogs[0].gift.RewardType, RewardTypes::coins);
  Buy("coin_pack_m");
  EXPECT_EQ(dialogs.size(), 1u) << "a gift is on show";
  Collect();
  EXPECT_EQ(Data().receivedRewards.size(), 1u);
  EXPECT_FALSE(Data().rewardShowed);
  // Two of the three gifts remain, so the dialogs number 2 after the first pass's purchase and 3
  // after the second's.
  for (int i = 0; i < 2; ++i) {
    Buy("coin_pack_l");
    ASSERT_EQ(dialogs.size(), 2u + i);
    Collect();
  }
  // Read from the history's last active sale, as the run is over by now.
  ASSERT_EQ(w.history->lastActiveSale->marketGiftData->receivedRewards.size(), 3u);
  EXPECT_EQ(w.history->lastActiveSale->marketGiftData->GiftsLeft(), 0);
  EXPECT_FALSE(module->mainSaleManager().IsAllowed()) << "no gift left: the sale is over";
  std::vector<RewardTypes> types;
  for (const Shown& s : dialogs) types.push_back(s.gift.RewardType);
  // Sorting puts equal types side by side, which std::unique needs to find a repeat.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(std::unique(types.begin(), types.end()), types.end()) << "every gift once";
}

TEST_F(MarketGiftTest, APickedGiftComesBackTheSameAfterARestartAndADrawnOneIsDrawnAnew) {
  Buy("coin_pack_s");
  ASSERT_EQ(dialogs.size(), 1u);
  // A copy, because later dialogs are pushed into the same vector and may move its elements.
  const RewardData picked = dialogs[0].gift;
  gifts->OnRewardSelected();
  // The process ends before the gift is collected.
  w.Restart();
  module = std::make_unique<CommonSaleManager>();
  module->SetFacts(facts);
  module->InitNow();
  module->Refresh();
  Make();
  ASSERT_TRUE(gifts->NeedShowRewardDialog());
  gifts->ShowPendingReward(nullptr);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(dialogs[1].pending);
  EXPECT_EQ(dialogs[1].gift, picked);
  gifts->OnApplyRewards({picked});
  EXPECT_FALSE(gifts->NeedShowRewardDialog());
  EXPECT_EQ(Data().receivedRewards, std::vector<RewardData>{picked}) << "granted once";

  // The gift must be off show before the next purchase, or that purchase would open none.
  if (close) close();
  Buy("coin_pack_s");
  ASSERT_EQ(dialogs.size(), 3u);
  // No OnRewardSelected this time: the gift was drawn and shown but not picked.
  w.Restart();
  module = std::make_unique<CommonSaleManager>();
  module->SetFacts(facts);
  module->InitNow();
  module->Refresh();
  Make();
  ASSERT_TRUE(gifts->NeedShowRewardDialog());
  gifts->ShowPendingReward(nullptr);
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_FALSE(dialogs[3].pending) << "shown, not picked: the boxes again";
  // Compared with the collected gift only: two gifts are left, so the new draw may well match the
  // one shown before the restart.
  EXPECT_NE(dialogs[3].gift.RewardType, picked.RewardType);
}

}  // namespace

namespace {

using namespace SalesTest;

// The sale module owns the market gift: a purchase it is told of opens the gift of its main sale.
TEST(MarketGiftInTheModule, APurchaseReportedToTheSaleModuleOpensTheMainSalesGift) {
  SaleWorld w;
  w.list->activeSaleKinds = {"MarketGift"};
  BaseSale sale = Sale("MarketGift", {});
  sale.startDateString = "01.01.2025 00:00";
  sale.endDateString = "10.01.2025 00:00";
  MarketGiftData gifts;
  gifts.rewards = {RewardData{RewardTypes::freeUndo, 3, ""}, RewardData{RewardTypes::coins, 0, ""}};
  sale.marketGiftData = gifts;
  w.list->sales = {sale};
  SaleFacts facts = w.Facts();
  facts.marketGiftEventRuns = [] { return true; };
  facts.levelPrice = [] { return 600; };
  CommonSaleManager module;
  module.SetFacts(facts);
  std::vector<RewardData> shown;
  // The callback is dropped, so the gift is never collected and its record must still be there at
  // the end.
  module.SetMarketGiftDialog(
      [&](const BaseSale&, const RewardData& gift, bool, std::function<void()>) { shown.push_back(gift); });
  module.InitNow();
  module.Refresh();
  module.mainSaleManager().StartCurrentSale();
  module.Refresh();
  EXPECT_EQ(module.mainSaleManager().CurrentSale().marketGiftData->rewards[1].Count, 3000);
  Corvanta::Core::Payments::Transaction t("coin_pack_m", "com.tillbrook.coin_pack_m");
  module.OnPaymentSuccess(t);
  ASSERT_EQ(shown.size(), 1u);
  // With only two gifts listed, barring coins leaves the undo as the one possible first draw,
  // whatever the random numbers.
  EXPECT_EQ(shown[0].RewardType, RewardTypes::freeUndo) << "never coins first";
  ASSERT_TRUE(w.history->salePendingRewards);
  EXPECT_TRUE(w.history->salePendingRewards->marketGiftData->rewardShowed) << "kept until collected";
}

}  // namespace
