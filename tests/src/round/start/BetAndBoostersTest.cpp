// The bet and the booster selection as the level start uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartTestSupport.h"
#include "game/boosters/IBetEffects.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

// The screen that shows the bet, as the bet sees it: the hints it was asked to show.
struct ShownHints : IBetEffects {
  std::vector<int32_t> bets;
  void ShowBetHint(int32_t bet) override { bets.push_back(bet); }
};

TEST(BetManagerTest, StaysWithinOneToThreeAndAlwaysTellsOfTheChange) {
  StartWorld w;
  ShownHints hints;
  w.bet->SetEffects([&hints] { return &hints; });
  w.profile->SetCurrentBet(0);
  w.bet->Init();
  EXPECT_EQ(w.bet->GetBet(), 1) << "a saved bet below 1 becomes 1";
  int changes = 0;
  w.bet->BetChangeEvent.Add([&changes] { ++changes; });
  w.bet->ChangeBet(+5, true);
  EXPECT_EQ(w.bet->GetBet(), 3);
  w.bet->ChangeBet(+1, true);  // already the highest: no hint, still an event
  EXPECT_EQ(w.bet->GetBet(), 3);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(hints.bets, std::vector<int32_t>{3});
  w.bet->RiseBetLooped();
  EXPECT_EQ(w.bet->GetBet(), 1);
  EXPECT_EQ(hints.bets, (std::vector<int32_t>{3, 1}));
  w.bet->ChangeBet(+1, false);
  w.bet->DropBet();
  EXPECT_EQ(w.bet->GetBet(), 1);
  EXPECT_EQ(hints.bets.size(), 2u) << "the level-start buttons and the drop show no hint";
  EXPECT_EQ(changes, 5);
  w.bet->SetEffects([] { return nullptr; });
  w.bet->RiseBetLooped();
  EXPECT_EQ(w.bet->GetBet(), 2) << "between screens the bet changes without its hint";
}

// The offer check at a level price of 100: which entry points the coins, the free rounds and the
// bet reach, and that only a reached one is handed on, with the completed levels.
TEST(BetManagerTest, TheOfferCheckReachesTheEntryPointsTheCoinsAndFreeRoundsLeaveOpen) {
  using E = EntryPoints;
  struct Case {
    int32_t free, bet, coins;
    std::vector<E> reached;
  };
  const std::vector<Case> cases = {
      {1, 3, 150, {E::NotEnoughCoinsForBet}},  // two bets to pay, 150 < 200; the free round plays the next game
      {0, 1, 99, {E::NotEnoughCoinsToPlayNextGame, E::NotEnoughCoinsForBet}},
      {0, 1, 100, {}},                         // exactly the price
      {0, 2, 150, {E::NotEnoughCoinsForBet}},  // one level paid, not two
      {0, 3, 300, {}},
      {3, 3, 0, {}},  // the free rounds cover the whole bet
      {2, 3, 99, {E::NotEnoughCoinsForBet}},
  };
  for (const Case& c : cases) {
    StartWorld w;
    w.profile->FreeHelpers = std::make_shared<FreeHelpersData>();
    w.profile->FreeHelpers->ChangeValue(RewardTypes::freeLevels, c.free);
    w.profile->SetCurrentBet(c.bet);
    w.profile->SetCoins(c.coins);
    w.profile->SetCompleteLevelsAmount(12);
    std::vector<std::pair<std::vector<E>, int32_t>> handed;
    BetOfferSources offers;
    offers.levelPrice = [] { return 100; };
    offers.trigger = [&handed](const std::vector<E>& points, int32_t completed) { handed.emplace_back(points, completed); };
    w.bet->SetOfferSources(offers);
    const auto reached = w.bet->OnUpdatedCoins();
    const std::string name =
        "free " + std::to_string(c.free) + ", bet " + std::to_string(c.bet) + ", coins " + std::to_string(c.coins);
    EXPECT_EQ(reached, c.reached) << name;
    if (c.reached.empty()) {
      EXPECT_TRUE(handed.empty()) << name << ": nothing reached, nothing handed on";
    } else {
      ASSERT_EQ(handed.size(), 1u) << name;
      EXPECT_EQ(handed[0].first, c.reached) << name;
      EXPECT_EQ(handed[0].second, 12) << name;
    }
  }
}

TEST(GameBoostersManagerTest, ApplyingTheSelectionCountsOneMoreLevelPerBooster) {
  StartWorld w;
  w.boosters->SetBoosterStatus(BoosterType::BoosterWildCards, BoosterGameStatus::InUse);
  w.boosters->SetBoosterStatus(BoosterType::BoosterTornado, BoosterGameStatus::Infinite);
  w.boosters->SetBoosterStatus(BoosterType::BoosterExtraCards, BoosterGameStatus::NotInUse);
  w.boosters->ApplySelectedBoosters();
  w.boosters->ApplySelectedBoosters();
  EXPECT_EQ(w.boosters->CachedBoostersForGameUse(),
            (std::vector<BoosterType>{BoosterType::BoosterWildCards, BoosterType::BoosterTornado}));
  auto& record = *w.profile->GameBoostersData;
  ASSERT_TRUE(record.GetUsedBooster(BoosterType::BoosterWildCards));
  EXPECT_EQ(record.GetUsedBooster(BoosterType::BoosterWildCards)->CountGames, 2);
  EXPECT_EQ(record.GetUsedBooster(BoosterType::BoosterExtraCards), nullptr);
  w.boosters->SetBoosterStatus(BoosterType::BoosterWildCards, BoosterGameStatus::NotInUse);
  EXPECT_EQ(w.boosters->BoostersInUse().size(), 1u);
  RewardData reward;
  EXPECT_FALSE(w.boosters->TryToSetupPendingProlongSessionReward(false, reward));
}

}  // namespace
