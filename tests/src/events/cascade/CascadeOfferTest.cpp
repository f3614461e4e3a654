// The cascade offer over the live-ops module: the window of steps the dialog offers (the chain, then
// its repeating tail), the free step taken by a tap, the paid step moved on by its purchase only,
// the dialog's reshow rules, a new run starting the chain over, and a step granted and marked in one
// write however the process ends in between.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/purchases/Transaction.h"
#include "events/cascade/CascadeOffer.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Core::Payments::CustomProduct;

TEST(CascadeChain, TheWindowRunsFromTheNextStepAndContinuesWithTheRepeatingTail) {
  struct Case {
    int32_t last;
    std::vector<int32_t> window;
    int32_t next;
  };
  // Ten steps, a tail of three.
  const Case cases[] = {{-1, {0, 1, 2}, 0}, {3, {4, 5, 6}, 4}, {6, {7, 8, 9}, 7},
                        {7, {8, 9, 7}, 8},  {8, {9, 7, 8}, 9}, {9, {7, 8, 9}, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(CascadeChain::Window(c.last, 10, 3), c.window) << "last taken " << c.last;
    EXPECT_EQ(CascadeChain::Next(c.last, 10, 3), c.next) << "last taken " << c.last;
  }
  EXPECT_EQ(CascadeChain::Preview(2, 10, 3), 3) << "a new run previews the step after its window";
  EXPECT_EQ(CascadeChain::Preview(9, 10, 3), 7);
  EXPECT_TRUE(CascadeChain::Window(-1, 2, 3).empty()) << "a tail longer than the chain offers nothing";
}

RewardData Coins(int32_t n) {
  RewardData r;
  r.RewardType = RewardTypes::coins;
  r.Count = n;
  return r;
}

CustomProduct Step(const std::string& id, int32_t coins) {
  CustomProduct p;
  p.inGameId = id;
  p.SetRewards({Coins(coins)});
  return p;
}

struct World {
  static constexpr int64_t kStart = 1 * kDay;
  static constexpr int64_t kEnd = 3 * kDay;
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<CascadeOfferConfig> config = std::make_shared<CascadeOfferConfig>();
  std::shared_ptr<Platform::SceneObject> host = Platform::SceneObject::Create("App");
  LiveOpsManager* liveOps = nullptr;
  // The events\' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  // Every write of the profile, as the storage would keep it.
  std::vector<Json> writes;

  World() {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->InjectChildData();
    // free, paid, free, paid; the last two repeat.
    config->Products = {Step("", 500), Step("cascade_step_1", 0), Step("", 700), Step("cascade_step_3", 0)};
    config->ProductIds = {"", "cascade_step_1", "", "cascade_step_3"};
    config->Loop = 2;
    config->StepRewards = {{{Coins(500)}}, {}, {{Coins(700)}}, {}};
    calendar->map =
        Calendar({Entry("cascadeoffer_1", LiveOpsEventType::CascadeOffer, kInstallDay + kStart, kInstallDay + kEnd),
                  Entry("cascadeoffer_2", LiveOpsEventType::CascadeOffer, kInstallDay + 5 * kDay, kInstallDay + 7 * kDay)});
    profile->OnUpdated.Add([this](DataItem&) { writes.push_back(StoredJson::Encode(*profile)); });
    Make();
  }
  void Make() {
    CascadeServices s;
    s.config = [this] { return std::shared_ptr<const CascadeOfferConfig>(config); };
    s.grant = [this](const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
      for (const RewardData& r : rewards)
        if (r.RewardType == RewardTypes::coins) {
          profile->coins += r.Count;
          profile->Notify();
        }
    };
    s.product = [](const std::string& id) { return std::make_shared<CustomProduct>(Step(id, 2000)); };
    s.autoShownThisRun = std::make_shared<bool>(false);  // one app run per Make, as the wiring gives
    services->Provide(std::move(s));
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; }, .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
  }
  std::shared_ptr<CascadeOfferManager> Start() {
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<CascadeOfferManager>(liveOps->ManagerOfType("CascadeOffer"));
  }
  // The process ends: the profile is read back from the given write, and the game starts again.
  std::shared_ptr<CascadeOfferManager> RestartFrom(const Json& stored) {
    auto again = std::make_shared<UserProfileData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    again->InjectChildData();
    profile = again;
    profile->OnUpdated.Add([this](DataItem&) { writes.push_back(StoredJson::Encode(*profile)); });
    Make();
    return Start();
  }
  // The market's purchase of a product: its one write holds the grant, the chain's step and the
  // transaction.
  void Buy(CascadeOfferManager& cascade, const std::string& product, int32_t coins) {
    DataItem::NotifyHold hold(*profile);
    profile->coins += coins;
    profile->Notify();
    cascade.OnPurchase(product);
    Corvanta::Core::Payments::Transaction t(product, "com.tillbrook." + product);
    profile->PaymentHistory->CompleteTransaction(t.ToJson(), 0);
  }
};

TEST(CascadeOffer, TheFreeStepIsTakenByATapAndThePaidStepOnlyByItsOwnPurchase) {
  World w;
  const auto cascade = w.Start();
  ASSERT_NE(cascade, nullptr);
  ASSERT_TRUE(cascade->IsCurrentMetaGameEventActive());
  EXPECT_EQ(cascade->ActiveStep(), 0);
  EXPECT_TRUE(cascade->NeedToShowStartingFlow()) << "not yet introduced in this run";
  const int32_t coins = w.profile->coins;
  ASSERT_TRUE(cascade->TakeFreeStep());
  EXPECT_EQ(w.profile->coins, coins + 500);
  EXPECT_EQ(cascade->ActiveStep(), 1);
  EXPECT_FALSE(cascade->TakeFreeStep()) << "a paid step is no tap";
  EXPECT_EQ(w.profile->coins, coins + 500);
  w.Buy(*cascade, "coin_pack_s", 100);
  EXPECT_EQ(cascade->ActiveStep(), 1) << "another product leaves the chain where it is";
  w.Buy(*cascade, "cascade_step_1", 2000);
  EXPECT_EQ(cascade->ActiveStep(), 2);
  ASSERT_TRUE(cascade->TakeFreeStep());
  w.Buy(*cascade, "cascade_step_3", 2000);
  EXPECT_EQ(cascade->ActiveStep(), 2) << "past the end the tail repeats";
  EXPECT_EQ(w.profile->CascadeOfferData->LastClaimedRewardId, 3);
}

TEST(CascadeOffer, TheDialogShowsByItselfOncePerAppRunAndAgainADayLaterOrForAFreeStep) {
  World w;
  const auto cascade = w.Start();
  ASSERT_TRUE(cascade->NeedToShowStartingFlow());
  cascade->OnDialogShown(true);
  EXPECT_TRUE(w.profile->CascadeOfferData->IsIntroduced);
  EXPECT_TRUE(cascade->NeedToShowDialog()) << "the next step is free";
  EXPECT_FALSE(cascade->NeedToShowStartingFlow()) << "once per app run";
  cascade->TakeFreeStep();
  EXPECT_FALSE(cascade->NeedToShowDialog()) << "a paid step, seen just now";
  w.clock.Set(kInstallDay + World::kStart + kHour + CascadeOfferManager::kReshowAfterMs);
  EXPECT_TRUE(cascade->NeedToShowDialog()) << "a day after it was seen";
  EXPECT_FALSE(cascade->NeedToShowStartingFlow()) << "still this app's run";
  // A restart (here in the same process, as a player's never is): the next app run starts unshown.
  const auto again = w.RestartFrom(w.writes.back());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->NeedToShowStartingFlow());
}

TEST(CascadeOffer, ANewRunStartsTheChainOverAndPurchasesBeforeItCountForNothing) {
  World w;
  auto cascade = w.Start();
  cascade->TakeFreeStep();
  w.Buy(*cascade, "cascade_step_1", 2000);
  ASSERT_EQ(cascade->ActiveStep(), 2);
  w.clock.Set(kInstallDay + 5 * kDay + kHour);
  w.liveOps->Tick();
  w.liveOps->Tick();
  ASSERT_TRUE(cascade->IsCurrentMetaGameEventActive());
  ASSERT_EQ(w.profile->CascadeOfferData->model.currentEventId, "cascadeoffer_2");
  EXPECT_EQ(cascade->ActiveStep(), 0);
  EXPECT_FALSE(w.profile->CascadeOfferData->IsIntroduced);
  cascade->MatchStoredPurchases();
  EXPECT_EQ(cascade->ActiveStep(), 0);
}

// A kill after any write of the profile: the game restarted from that write has granted each step
// as often as it has marked it, and going on from there grants the step once.
TEST(CascadeOffer, AStepIsGrantedAndMarkedInOneWriteSoAKillInBetweenGrantsItOnce) {
  World w;
  auto cascade = w.Start();
  const int32_t coins = w.profile->coins;
  w.writes.clear();
  ASSERT_TRUE(cascade->TakeFreeStep());
  w.Buy(*cascade, "cascade_step_1", 2000);
  const std::vector<Json> writes = w.writes;
  ASSERT_FALSE(writes.empty());
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE("killed after write " + std::to_string(i));
    const int32_t stored = writes[i].value("coins", -1);
    const int32_t claimed = writes[i]["CascadeOfferData"].value("LastClaimedRewardId", -9);
    const int32_t granted = (stored - coins >= 500 ? 1 : 0) + (stored - coins >= 2500 ? 1 : 0);
    EXPECT_EQ(granted, claimed + 1) << "coins " << stored << ", last claimed " << claimed;
  }
  EXPECT_EQ(writes.size(), 2u) << "one write per step";
  // Restarted from the write of the free step: taken again it is not, the paid step is next.
  cascade = w.RestartFrom(writes.front());
  ASSERT_NE(cascade, nullptr);
  EXPECT_EQ(cascade->ActiveStep(), 1);
  EXPECT_FALSE(cascade->TakeFreeStep());
  EXPECT_EQ(w.profile->coins, coins + 500);
  // Restarted from the purchase's write: the stored purchase is matched once, not again.
  cascade = w.RestartFrom(writes.back());
  EXPECT_EQ(cascade->ActiveStep(), 2);
  cascade->MatchStoredPurchases();
  cascade->RefreshEvent();
  EXPECT_EQ(cascade->ActiveStep(), 2);
  EXPECT_EQ(w.profile->coins, coins + 2500);
}

// A purchase whose write came before the chain looked at it (a purchase completed while the chain's
// manager was not listening) moves the chain at the next refresh, once.
TEST(CascadeOffer, AStoredPurchaseOfTheHeadStepTheChainMissedMovesItOnce) {
  World w;
  auto cascade = w.Start();
  cascade->TakeFreeStep();
  Corvanta::Core::Payments::Transaction t("cascade_step_1", "com.tillbrook.cascade_step_1");
  w.profile->PaymentHistory->CompleteTransaction(t.ToJson(), 0);
  cascade = w.RestartFrom(w.writes.back());
  EXPECT_EQ(cascade->ActiveStep(), 2);
  cascade->RefreshEvent();
  EXPECT_EQ(cascade->ActiveStep(), 2);
}

}  // namespace
}  // namespace Tillbrook::Game
