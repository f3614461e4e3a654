// The star wheel: stars into the record with the carry-over, targets by wheel number, the weighted
// draw over many seeded spins, the coin rule, the granting of each prize kind with the
// advertisement bonus, the paid spin's entitlement and the map steps queued for each state.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "data/HarvestRecords.h"
#include "data/StoredJson.h"
#include "map/progress/RouletteActions.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Random.h"
#include "src/economy/EconomyTestSupport.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace {

using namespace Tillbrook::Game;
using T = RouletteRewardType;

// Makes one table entry. What count stands for depends on the kind: coins multiply the level
// price, freeUndo adds that many pieces to the stock, boosterTornadoTime gives minutes.
RouletteRewardInfo Info(int32_t weight, RewardTypes type, int32_t count) {
  RouletteRewardInfo info;
  info.Weight = weight;
  info.RewardData.RewardType = type;
  info.RewardData.Count = count;
  return info;
}

// Each call returns a fresh table, so a test may change its own through w.config without touching
// another's. The regular weights add up to 100 with the harvest prize and to 50 without it.
std::shared_ptr<RouletteConfig> WheelConfig() {
  auto c = std::make_shared<RouletteConfig>();
  // Counted from one while the record's index counts from zero: index 1, the second wheel, is the
  // first to get a paid spin.
  c->PaidWheelIsAvailableFrom = 2;
  c->StarsToComplete = {10, 12, 15};
  c->RegularRewards.Set(T::CoinsSmall, Info(30, RewardTypes::coins, 2));
  c->RegularRewards.Set(T::FreeRoundsSmall, Info(10, RewardTypes::freeLevels, 2));
  c->RegularRewards.Set(T::UndoMedium, Info(10, RewardTypes::freeUndo, 3));
  c->RegularRewards.Set(T::HarvestSpeedUp, Info(50, RewardTypes::none, 0));
  // Weight 0 behind the other entries keeps this prize out of the draw, yet it stays in the table,
  // so a test can grant it directly.
  c->RegularRewards.Set(T::BoosterTornadoTime, Info(0, RewardTypes::boosterTornadoTime, 15));
  c->PaidRewards.Set(T::CoinsBig, Info(1, RewardTypes::coins, 5));
  c->PaidRewards.Set(T::WildCardMedium, Info(1, RewardTypes::freeWildCard, 2));
  return c;
}

// A wheel with its services and grants wired to the economy test world. Nothing plays the queue
// here: steps are noted as they are added, and a test calls their ends by hand.
struct WheelWorld : EconomyTest::EconomyWorld {
  explicit WheelWorld(std::shared_ptr<RouletteConfig> config = WheelConfig()) : EconomyWorld(1000), config(std::move(config)) {
    wheel = root->AddComponent<RouletteManager>();
    RouletteManager::Services s;
    s.profile = [p = profile] { return p; };
    // Has to be this->config: the bare name is the constructor's parameter, already moved from.
    // The lambda reads the member at call time, so later changes to the table reach the wheel.
    s.config = [this] { return this->config; };
    s.actionQueue = [q = queue.get()] { return q; };
    s.sendAnalytics = [a = analytics](const Corvanta::Analytics::HACustomEvent& e) { a->Send(e); };
    s.saveProgressOnCloud = [this] { ++cloudSaves; };
    // Read at the moment of asking, so a test can take the spin off sale after the world is built.
    s.paidSpinOnSale = [this] { return paidSpinOnSale; };
    // Answers inside the call itself, so nothing in these tests has to wait for a download.
    s.loadBundle = [this](const std::string& bundle, std::function<void()> loaded) {
      loadedBundles.push_back(bundle);
      loaded();
    };
    wheel->SetServices(std::move(s));
    // The harvest grant is left unset here; the harvest test hands in its own set.
    RouletteGrants g;
    g.ledger = Platform::SceneObject::HandleOf(accountant);
    g.boosters = Platform::SceneObject::HandleOf(boosters);
    g.albumPacks = albumPacks;
    g.levelPrice = [p = profile] { return p->priceOfLastOpenedLevel; };
    wheel->SetGrants(std::move(g));
    // Listening starts before Init, so a step queued during start-up would show up in the lists
    // too.
    queue->AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) {
      queued.push_back(a->type);
      fx.push_back(a);
    });
    // Comes last, because start-up already adds 0 stars and needs the profile and the targets for
    // that.
    wheel->Init();
  }
  // The live record inside the profile, the one the wheel works on, not a copy.
  RadevoRouletteData& Record() { return *profile->UserRouletteData; }
  bool paidSpinOnSale = true;

  std::shared_ptr<RouletteConfig> config;
  RouletteManager* wheel = nullptr;
  std::vector<std::string> queued;
  // Keeps the actions themselves, so their data and callbacks are still there after
  // ShowRouletteProgress has returned.
  std::vector<BaseAction::ActionPtr> fx;
  std::vector<std::string> loadedBundles;
};

// ---- the record ----

struct FillCase {
  const char* name;
  // Progress may start above the target, which happens when a wheel's target is made smaller.
  int32_t target, progress, add;
  int32_t progressAfter, remainsAfter, toShowAfter;
  bool complete;
};

class WheelFillTest : public ::testing::TestWithParam<FillCase> {};

// Remains and stars to show are results of one AddStars call, not running totals: both are
// replaced, whatever stood there before.
TEST_P(WheelFillTest, StarsGoInUpToTheTargetAndTheRestWaits) {
  const FillCase& c = GetParam();
  RadevoRouletteData r;
  r.SetStarsToComplete(c.target);
  r.SetStarsProgress(c.progress);
  // Leftovers that no case expects afterwards. If AddStars added to them or skipped them, every
  // case would fail.
  r.SetStarsRemains(7);
  r.SetProgressStarsToShow(4);
  // Asked before the stars go in, since it foretells the outcome of the same amount. It must agree
  // with IsComplete after AddStars.
  EXPECT_EQ(r.IsFullAfterFilling(c.add), c.complete);
  r.AddStars(c.add);
  EXPECT_EQ(r.StarsProgress(), c.progressAfter);
  EXPECT_EQ(r.StarsRemains(), c.remainsAfter);
  EXPECT_EQ(r.ProgressStarsToShow(), c.toShowAfter);
  EXPECT_EQ(r.IsComplete(), c.complete);
}

// In each case, stars to show are the change in progress, and remains are the added stars minus
// that change. Five stars on 8 of 10 move progress by 2 and leave 3. Two stars on 13 of 10 move it
// by -3, back to 10, and leave 2 + 3 = 5, so no star is lost when a target shrinks.
INSTANTIATE_TEST_SUITE_P(Cases, WheelFillTest,
                         ::testing::Values(FillCase{"EightOfTenGetsFive", 10, 8, 5, 10, 3, 2, true},
                                           FillCase{"ZeroClearsRemainsAndToShow", 10, 4, 0, 4, 0, 0, false},
                                           FillCase{"ExactFill", 10, 7, 3, 10, 0, 3, true},
                                           FillCase{"NegativeAddsNothing", 10, 4, -3, 4, -3, 0, false},
                                           FillCase{"BeyondASmallerTargetGivesTheExcessBack", 10, 13, 2, 10, 5, -3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Complete raises the index, clears both pending prizes and moves the waiting stars into the next
// wheel's progress. It can run twice in a row, once for the free prize and once for the paid one.
TEST(WheelRecordTest, CompletingCarriesTheRemainsAndAPaidCollectAfterTheFreeOneDropsNoStar) {
  RadevoRouletteData r;
  r.SetStarsToComplete(10);
  r.SetStarsProgress(8);
  r.AddStars(5);  // 10 of 10, 3 waiting
  r.SetPendingReward(T::CoinsSmall);
  r.SetPendingPaidReward(T::CoinsBig);
  r.Complete();
  EXPECT_EQ(r.Index(), 1);
  EXPECT_EQ(r.StarsProgress(), 3);
  EXPECT_EQ(r.PendingReward(), T::None);
  EXPECT_EQ(r.PendingPaidReward(), T::None);
  // The paid prize collected right after: the wheel number rises again, the 3 stars stay.
  r.Complete();
  EXPECT_EQ(r.Index(), 2);
  // Nothing waits any more at the second Complete. Copying the remains over the progress
  // regardless would put 0 here and lose the 3 carried stars.
  EXPECT_EQ(r.StarsProgress(), 3);
  EXPECT_EQ(r.StarsRemains(), 0);
}

// The key names are part of the save format: renaming one would leave the value in existing saves
// unread.
TEST(WheelRecordTest, StoredUnderItsOwnKeysAndReadBack) {
  RadevoRouletteData r;
  r.SetStarsToComplete(12);
  r.SetStarsProgress(5);
  r.SetPendingPaidReward(T::WildCardMedium);
  r.SetIndex(3);
  Json j;
  r.WriteJson(j);
  for (const char* key : {"starsToComplete", "starsProgress", "starsRemains", "progressStarsToShow", "pendingReward",
                          "pendingPaidReward", "_index"})
    EXPECT_TRUE(j.contains(key)) << key;
  // A prize is stored as its enum number, so renumbering RouletteRewardType would change what
  // saved pending prizes mean.
  EXPECT_EQ(j["pendingPaidReward"], 10);
  RadevoRouletteData back;
  JsonReadReport report;
  back.ReadJson(j, report);
  EXPECT_EQ(back.Index(), 3);
  EXPECT_EQ(back.StarsProgress(), 5);
  EXPECT_EQ(back.PendingPaidReward(), T::WildCardMedium);
}

// ---- targets ----

TEST(WheelTargetTest, EachWheelTakesItsTargetAndTheLastOneHoldsBeyondTheList) {
  WheelWorld w;
  EXPECT_EQ(w.Record().StarsToComplete(), 10);  // start-up's AddStars(0)
  // The list holds three targets, for index 0 to 2. Index 3 and index 40 lie past its end and take
  // the last one, 15.
  for (const auto& [index, target] : std::vector<std::pair<int, int>>{{0, 10}, {1, 12}, {2, 15}, {3, 15}, {40, 15}}) {
    w.Record().SetIndex(index);
    w.Record().SetStarsProgress(0);
    // The star goes in through the wheel, not the record, because the wheel is what matches the
    // target to the current index.
    w.wheel->AddStars(1);
    EXPECT_EQ(w.Record().StarsToComplete(), target) << index;
  }
}

// With an empty target list the stars still count up. Reading the missing target as an ordinary 0
// would make 3 stars a full wheel.
TEST(WheelTargetTest, WithoutConfiguredTargetsTheWheelNeverCompletes) {
  WheelWorld w(std::make_shared<RouletteConfig>());
  w.wheel->AddStars(3);
  EXPECT_FALSE(w.Record().IsComplete());
  EXPECT_EQ(w.Record().StarsProgress(), 3);
}

// ---- the draw ----

TEST(WheelDrawTest, WeightsOverManySeededSpins) {
  WheelWorld w;
  // A fixed seed makes the run repeatable. At 20,000 spins the share of CoinsSmall has a standard
  // deviation of about 0.0034, so the tolerance of 0.015 leaves more than four of them.
  Platform::Random::InitState(20261228u);
  std::map<T, int> counts;
  const int spins = 20000;
  // False asks for the regular table. Each call draws anew; a draw kept for the next call would
  // put all 20,000 counts on one type.
  for (int i = 0; i < spins; ++i) ++counts[w.wheel->GetCurrentRewardType(false)];
  // Without a harvest its prize is out of the draw: rolls 0..49 over weights 30, 10, 10, 0; the first
  // running sum at least the roll wins, so CoinsSmall takes rolls 0..30, FreeRoundsSmall 31..40,
  // UndoMedium 41..49, and the weight-0 booster behind them never wins.
  EXPECT_EQ(counts.count(T::HarvestSpeedUp), 0u);
  EXPECT_EQ(counts.count(T::None), 0u);
  // The roll of 0 goes to the first entry on top of its weight, so 30 becomes 31 shares, and the
  // last entry to win gets 9 instead of 10.
  EXPECT_NEAR(counts[T::CoinsSmall] / double(spins), 31 / 50.0, 0.015);
  EXPECT_NEAR(counts[T::FreeRoundsSmall] / double(spins), 10 / 50.0, 0.015);
  EXPECT_NEAR(counts[T::UndoMedium] / double(spins), 9 / 50.0, 0.015);
  EXPECT_EQ(counts[T::BoosterTornadoTime], 0);
}

// Pins the comparison at its edge. The weight-0 entry can win only when it is walked first: its
// sum of 0 meets a roll of 0, while behind CoinsSmall the sum of 10 would have been met already.
TEST(WheelDrawTest, TheRunningSumWinsAtLeastTheRoll) {
  auto c = std::make_shared<RouletteConfig>();
  c->StarsToComplete = {5};
  c->RegularRewards.Set(T::UndoMedium, Info(0, RewardTypes::freeUndo, 1));  // wins a roll of 0 only
  c->RegularRewards.Set(T::CoinsSmall, Info(10, RewardTypes::coins, 1));
  c->RegularRewards.Set(T::CoinsMedium, Info(10, RewardTypes::coins, 2));
  WheelWorld w(c);
  Platform::Random::InitState(7u);
  std::map<T, int> counts;
  for (int i = 0; i < 40000; ++i) ++counts[w.wheel->GenerateReward(false)];
  // Rolls 0..19: 0 the weight-0 entry, 1..10 CoinsSmall, 11..19 CoinsMedium.
  EXPECT_NEAR(counts[T::UndoMedium] / 40000.0, 1 / 20.0, 0.006);
  EXPECT_NEAR(counts[T::CoinsSmall] / 40000.0, 10 / 20.0, 0.015);
  EXPECT_NEAR(counts[T::CoinsMedium] / 40000.0, 9 / 20.0, 0.015);
}

// When every entry is left out, or the table has none, the draw still returns a prize, and that
// prize can be granted although the config does not list it.
TEST(WheelDrawTest, ATableThatYieldsNothingEndsInTheFallbackPrizeWhichIsGranted) {
  auto c = std::make_shared<RouletteConfig>();
  c->StarsToComplete = {5};
  c->RegularRewards.Set(T::HarvestSpeedUp, Info(10, RewardTypes::none, 0));  // out of the draw: no harvest
  WheelWorld w(c);
  EXPECT_EQ(w.wheel->GetCurrentRewardType(false), RouletteManager::kFallbackReward);
  EXPECT_EQ(w.wheel->GetCurrentRewardType(true), RouletteManager::kFallbackReward);  // the paid table is empty
  // Builds the prize models that RegularRewards hands out, so it has to run before ApplyReward is
  // given that map.
  w.wheel->CalculateRewards();
  const int32_t before = w.profile->coins;
  EXPECT_TRUE(w.wheel->ApplyReward(RouletteManager::kFallbackReward, "WheelOfFortune", w.wheel->RegularRewards(), {}));
  EXPECT_EQ(w.profile->coins - before, 1000);  // price 1,000 x 1, rounded up to 1,000
}

// ---- prizes ----

TEST(WheelPrizeTest, CoinsFollowTheLevelPriceCapAndRoundingStep) {
  RouletteConfig c;
  c.MaxLevelPrice = 2500;
  c.RegularRoundTo = 1000;
  c.PaidRoundTo = 5000;
  struct Case {
    int32_t price, count;
    bool paid;
    int32_t coins;
  };
  // The price is capped first, then multiplied, then rounded up to the step of its wheel. 1800 x 3
  // = 5400 becomes 6000. 3000 is capped to 2500, and x 2 gives 5000, already a multiple of 5000;
  // without the cap, 6000 would go up to 10000. 2500 x 3 = 7500 becomes 10000. A price of 0 stays
  // 0 and is not lifted to one step.
  for (const Case& k : {Case{1800, 3, false, 6000}, Case{3000, 2, true, 5000}, Case{1000, 2, false, 2000},
                        Case{2500, 3, true, 10000}, Case{0, 3, false, 0}})
    EXPECT_EQ(CoinsRouletteRewardModel::CoinsFor(k.price, k.count, c, k.paid), k.coins) << k.price << " x " << k.count;
}

// Follows one prize from the full wheel to its analytics event: amount, bonus, booking, next
// wheel, save.
TEST(WheelPrizeTest, CollectingBooksThePrizeWithTheAdBonusAndStartsTheNextWheel) {
  WheelWorld w;
  // Set before CalculateRewards, which works out the coin amount from the price: 1500 x 2 = 3000.
  w.profile->priceOfLastOpenedLevel = 1500;
  w.wheel->AddStars(12);  // 10 of 10, 2 waiting
  w.wheel->CalculateRewards();
  // The reference is used again after ApplyReward, so collecting must not destroy or rebuild the
  // prize models.
  auto& coins = *w.wheel->RegularRewards().Find(T::CoinsSmall)->get();
  EXPECT_EQ(coins.RewardAmount(), 3000);
  EXPECT_EQ(coins.GetRouletteSectorText(), Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(3000));
  // Doubles what will be booked, 3000 to 6000, and must come before ApplyReward.
  coins.ApplyAdWatchedBonus();
  const int32_t before = w.profile->coins;
  ASSERT_TRUE(w.wheel->ApplyReward(T::CoinsSmall, "WheelOfFortune", w.wheel->RegularRewards(), {1, 2, 0}));
  EXPECT_EQ(w.profile->coins - before, 6000);
  // The doubled prize goes out as a single currency step. The assert also guards the index on the
  // following line.
  ASSERT_EQ(w.currencyActions.size(), 1u);
  EXPECT_EQ(w.currencyActions[0]->type, CurrencyAction::FLYING_COINS);
  EXPECT_EQ(w.Record().Index(), 1);
  EXPECT_EQ(w.Record().StarsProgress(), 2);
  // Collecting also fetches the new wheel's target, 12 for index 1; no further AddStars is needed.
  EXPECT_EQ(w.Record().StarsToComplete(), 12);
  EXPECT_EQ(w.wheel->LastStars(), 2);
  // One save for everything so far: start-up and the added stars did not ask for one of their own.
  EXPECT_EQ(w.cloudSaves, 1);
  w.wheel->SendAnalyticsEvent(coins, 1200.0f, "wheelOfFortune", 2);
  const auto sent = w.Sent("wheelOfFortune");
  ASSERT_EQ(sent.size(), 1u);
  // The event is sent after the collect, so it carries the index already raised to 1.
  EXPECT_EQ(EconomyTest::EconomyWorld::IntParam(sent[0], "index"), 1);
  EXPECT_EQ(EconomyTest::EconomyWorld::IntParam(sent[0], "stopFx"), 2);
  // The prize parameter is JSON held as text. It reports the base amount of 3000 even though the
  // bonus made the booking 6000.
  EXPECT_EQ(nlohmann::json::parse(EconomyTest::EconomyWorld::TextParam(sent[0], "prize"))["coinsAmount"], 3000);
}

TEST(WheelPrizeTest, TheHarvestPrizeIsDrawnWhileAHarvestGrowsAndMakesItReadyAtOnce) {
  using H = HarvestRouletteRewardModel;
  // A fixed time passed into each call keeps the harvest's state independent of the real clock.
  const std::int64_t now = 1'800'000'000;
  // No harvest, or one whose timer never ran: nothing to speed up.
  EXPECT_LT(H::SpeedUpFactor(nullptr, now), 0.0f);
  EXPECT_FALSE(H::SpeedUp(nullptr, now));
  UserHarvestData never;
  // A negative factor means there is no running timer at all, which is different from 1, a harvest
  // growing at normal speed.
  EXPECT_LT(H::SpeedUpFactor(&never, now), 0.0f);
  EXPECT_FALSE(H::SpeedUp(&never, now));

  WheelWorld w;
  auto catalog = std::make_shared<HarvestData>();
  catalog->growPeriod = 3600;
  w.profile->Harvest = std::make_shared<UserHarvestData>();
  UserHarvestData& harvest = *w.profile->Harvest;
  // The new record has no period of its own and takes the catalog's 3600 s here, so this has to
  // precede SetCollected, which sets the end from it.
  harvest.InjectData(catalog);
  harvest.SetCollected(now);
  ASSERT_EQ(harvest.StateAt(now + 10), HARVEST_PROGRESS::GROW_START);
  EXPECT_EQ(H::SpeedUpFactor(&harvest, now + 10), 1.0f);
  // A speed-up that runs (factor 2) keeps the prize out of the draw until it has ended.
  harvest.ApplySpeedUpModifier(HarvestSpeedModifier{now + 100, 2}, 0);
  EXPECT_EQ(H::SpeedUpFactor(&harvest, now + 10), 2.0f);
  // The end second is already outside the speed-up: at now + 100 the factor is 1 again.
  EXPECT_EQ(H::SpeedUpFactor(&harvest, now + 100), 1.0f);
  // Starts a fresh growth for the grant below. The factor 2 still runs at this second and halves
  // the period to 1800 s, which leaves the harvest unripe at now + 10.
  harvest.SetCollected(now);

  // Granted through the wheel: the growing harvest is ready at once, the factor reads 1 after.
  RouletteGrants g;
  g.ledger = Platform::SceneObject::HandleOf(w.accountant);
  g.levelPrice = [p = w.profile] { return p->priceOfLastOpenedLevel; };
  // Uses the test's time rather than the real one, and its result becomes ApplyReward's answer for
  // this prize.
  g.speedUpHarvest = [p = w.profile, now] { return H::SpeedUp(p->Harvest.get(), now + 10); };
  // Replaces the whole set of grants, which is why the ledger and the level price are given again.
  w.wheel->SetGrants(std::move(g));
  w.wheel->CalculateRewards();
  ASSERT_TRUE(w.wheel->RegularRewards().ContainsKey(T::HarvestSpeedUp));
  EXPECT_TRUE(w.wheel->ApplyReward(T::HarvestSpeedUp, "WheelOfFortune", w.wheel->RegularRewards(), {}));
  // Checks the stored state, while StateAt on the next line computes it from the times. The two
  // have to agree, or what listens to the record would still show a growing harvest.
  EXPECT_EQ(harvest.HarvestProgress(), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_EQ(harvest.StateAt(now + 10), HARVEST_PROGRESS::GROW_COMPLETE);
  // The stored factor is 0, yet it reads as 1 just below, so the next period is not divided by
  // nothing or cut to zero.
  EXPECT_EQ(harvest.SpeedModifier().speedUpTimes, 0);
  EXPECT_EQ(H::SpeedUpFactor(&harvest, now + 11), 1.0f);
}

TEST(WheelPrizeTest, HelperAndBoosterPrizesGoToTheirStocks) {
  WheelWorld w;
  w.wheel->CalculateRewards();
  auto& undo = **w.wheel->RegularRewards().Find(T::UndoMedium);
  // The bonus works on helpers as on coins: 3 undos become the 6 expected below.
  undo.ApplyAdWatchedBonus();
  w.wheel->ApplyReward(T::UndoMedium, "WheelOfFortune", w.wheel->RegularRewards(), {});
  EXPECT_EQ(w.FreeCount(RewardTypes::freeUndo), 6);
  w.wheel->ApplyReward(T::BoosterTornadoTime, "WheelOfFortune", w.wheel->RegularRewards(), {});
  const GameBoosterProfile* tornado = w.boosters->TryGetBoosterProfile(BoosterType::BoosterTornado);
  ASSERT_NE(tornado, nullptr);
  // The timestamp is in seconds, so the 900 s that are left make the 15 minutes of the config.
  EXPECT_EQ((tornado->InfiniteTimestamp - TimeManager::NowInSeconds()) / 60, 15);
  // A kind the map holds no model of completes the wheel but grants nothing.
  const int32_t index = w.Record().Index();
  EXPECT_FALSE(w.wheel->ApplyReward(T::PackRare, "WheelOfFortune", w.wheel->RegularRewards(), {}));
  // No stars were added in this test: ApplyReward moves the wheel on without asking whether it was
  // full.
  EXPECT_EQ(w.Record().Index(), index + 1);
}

// A stored prize can outlive a config change. The check looks at the free and the paid prize
// separately, so clearing one leaves the other.
TEST(WheelPrizeTest, AnObsoletePendingPrizeIsClearedAndAKnownOneKept) {
  WheelWorld w;
  w.Record().SetPendingReward(T::PackLegendary);
  w.Record().SetPendingPaidReward(T::WildCardMedium);
  w.wheel->TryClearPendingRewardIfObsolete();
  EXPECT_EQ(w.Record().PendingReward(), T::None);
  EXPECT_EQ(w.Record().PendingPaidReward(), T::WildCardMedium);
  // A drawn free prize the table still has waits for its collect.
  T known = T::None;
  // Takes any prize from the table itself, so the test holds when WheelConfig changes.
  for (const auto& [type, info] : w.config->RegularRewards)
    if (type != T::None && type != T::PackLegendary) {
      known = type;
      break;
    }
  // Without this, an empty search would compare None with None and pass without testing anything.
  ASSERT_NE(known, T::None);
  w.Record().SetPendingReward(known);
  w.wheel->TryClearPendingRewardIfObsolete();
  EXPECT_EQ(w.Record().PendingReward(), known);
}

// ---- the paid spin ----

TEST(WheelPaidSpinTest, TheConfirmedPurchaseStoresOnePaidPrizeWhateverTheDialogDoes) {
  WheelWorld w;
  // Both prizes can come out of a draw (the first one's weight alone covers rolls 0 and 1).
  w.config->PaidRewards.Set(T::WildCardMedium, Info(5, RewardTypes::freeWildCard, 2));
  Platform::Random::InitState(3u);
  const T first = w.wheel->OnPaidSpinPurchased();
  EXPECT_NE(first, T::None);
  EXPECT_TRUE(w.config->PaidRewards.ContainsKey(first));
  // Later reports of the same purchase change nothing: the prize is not drawn again.
  for (int report = 2; report <= 20; ++report) EXPECT_EQ(w.wheel->OnPaidSpinPurchased(), first) << "report " << report;
  // The prize is in the record as soon as the purchase is reported, so closing the dialog or
  // restarting cannot lose it.
  EXPECT_EQ(w.Record().PendingPaidReward(), first);
  // No star was added: the pending paid prize alone is reason enough to show the wheel.
  EXPECT_TRUE(w.wheel->NeedToShow());
}

// ---- what the map shows ----

struct ShowCase {
  const char* name;
  int32_t index, progress, add;
  T pendingPaid;
  // The expected step types in the order they are added; an empty list also means that NeedToShow
  // is false.
  std::vector<std::string> queued;
  // With nothing queued, no step could report the end later, so the callback has to run inside the
  // call.
  bool callbackAtOnce;
  bool paidSpinOnSale = true;
};

class WheelShowTest : public ::testing::TestWithParam<ShowCase> {};

// Sets a record state, asks for the steps, then ends each step by hand to see where the
// presenter's callback went.
TEST_P(WheelShowTest, QueuesTheStepsOfItsState) {
  const ShowCase& c = GetParam();
  WheelWorld w;
  w.paidSpinOnSale = c.paidSpinOnSale;
  w.Record().SetIndex(c.index);
  w.Record().SetStarsProgress(c.progress);
  // Takes the target for the index set above and leaves the stars to show, from which the progress
  // step follows.
  w.wheel->AddStars(c.add);
  w.Record().SetPendingPaidReward(c.pendingPaid);
  int called = 0;
  // Must be asked first: ShowRouletteProgress uses up the stars to show, as the check for 0 below
  // confirms.
  EXPECT_EQ(w.wheel->NeedToShow(), !c.queued.empty());
  w.wheel->ShowRouletteProgress([&called] { ++called; });
  EXPECT_EQ(w.queued, c.queued);
  EXPECT_EQ(w.Record().ProgressStarsToShow(), 0);
  if (c.callbackAtOnce) {
    EXPECT_EQ(called, 1);
  }
  // The step handed the presenter's end calls it when it ends.
  for (const auto& a : w.fx) {
    if (const auto* p = a->DataAs<RouletteBadgeProgressData>(); p && p->callback) p->callback();
    if (const auto* p = a->DataAs<RouletteBadgeAppearData>(); p && p->DisappearCallback) p->DisappearCallback();
    if (a->type == std::string(RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG) && w.Record().CallBack)
      w.Record().CallBack();
  }
  // Exactly once: 0 would hold up whatever waits for the wheel, and 2 would mean that two steps
  // were handed the same end.
  EXPECT_EQ(called, 1);
}

// Kept as strings so that a case's list compares directly with WheelWorld::queued.
const std::string kWait = WaitForAResult::kTypePrefix;
const std::string kUnload = FXAction::TIME_INTERVAL_CALLBACK;
const std::string kProgress = RouletteActionTypes::SHOW_ROULETTE_BADGE_PROGRESS;
const std::string kComplete = RouletteActionTypes::SHOW_ROULETTE_BADGE_COMPLETE;
const std::string kDialog = RouletteActionTypes::SHOW_RADEVO_ROULETTE_DIALOG;
const std::string kPaid = RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG;
const std::string kAppear = RouletteActionTypes::SHOW_ROULETTE_BADGE_APPEAR;

// 8 + 2 fills the first wheel's 10, and 10 + 2 the second wheel's 12, where the paid spin starts.
// The pending paid spin has no stars to show, so its list has no progress step.
INSTANTIATE_TEST_SUITE_P(
    States, WheelShowTest,
    ::testing::Values(
        ShowCase{"NothingToShow", 0, 3, 0, T::None, {}, true}, ShowCase{"OnlyProgress", 0, 3, 2, T::None, {kProgress}, false},
        ShowCase{"CompleteBelowThePaidWheel", 0, 8, 2, T::None, {kProgress, kWait, kComplete, kDialog, kAppear, kUnload}, false},
        ShowCase{"CompleteWithThePaidWheel",
                 1,
                 10,
                 2,
                 T::None,
                 {kProgress, kWait, kComplete, kDialog, kPaid, kAppear, kUnload},
                 false},
        // A paid spin the store cannot sell is not offered: its wheel ends on the free one.
        ShowCase{"CompleteWithThePaidWheelNotOnSale",
                 1,
                 10,
                 2,
                 T::None,
                 {kProgress, kWait, kComplete, kDialog, kAppear, kUnload},
                 false,
                 false},
        ShowCase{"APendingPaidSpin", 0, 2, 0, T::CoinsBig, {kWait, kPaid, kUnload}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelShowTest, TheBundleLoadsBeforeTheDialogs) {
  WheelWorld w;
  w.wheel->AddStars(10);
  w.wheel->ShowRouletteProgress({});
  // Comparing the whole list also shows that one completed wheel loads the bundle once.
  EXPECT_EQ(w.loadedBundles, std::vector<std::string>{RouletteManager::kWheelBundle});
}

// The round's stars are announced to the badge before they reach the record, and the info dialog
// must count them once on both sides of that moment.
TEST(WheelBadgeTest, TheWinDialogBadgeAndTheInfoDialogCountTheRoundsStarsNotYetAdded) {
  WheelWorld w;
  w.config->StarsToComplete = {12};
  w.wheel->AddStars(5);
  // Notes 2 stars without storing them: the badge counts from 5 to 7, with the target 12 as
  // additional data.
  const RouletteLevelEndBadgeData badge = w.wheel->AddBadgeToWinDialog(2);
  EXPECT_EQ(badge.badgeName, RouletteManager::LEVEL_END_BADGE_NAME);
  EXPECT_EQ(badge.prevMultiplier, 5);
  EXPECT_EQ(badge.newMultiplier, 7);
  EXPECT_EQ(badge.additionalData, 12);
  EXPECT_EQ(w.wheel->InfoDialogStarsAmount(), 7);
  w.wheel->AddStars(2);
  // Still 7, now all from the record. AddStars must drop the noted 2, or the dialog would show 9.
  EXPECT_EQ(w.wheel->InfoDialogStarsAmount(), 7);
}

}  // namespace
