// The balance module: forced outcomes, the strategy by kind of level, the victory lock, the
// deficit rule and the bookkeeping of round starts and results.
#include <gtest/gtest.h>

#include "StartTestSupport.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

// The balance module is tested on its own here: Record builds a session by hand, Choose sends it
// through UpdateBalance, and no starter, charge or scene is involved. What carries over between
// rounds lives in the profile and the economic manager of w, so a test that needs a clean round
// has to undo earlier settings itself.
struct EconomicManagerTest : ::testing::Test {
  // The glade is copied from the profile at the time of the call, so a test that depends on the
  // glade must set it before it calls Record.
  std::shared_ptr<GameSessionModel> Record(GameType type = GameType::Regular, int32_t globalLevel = 5, bool learning = false) {
    auto level = std::make_shared<LevelModel>();
    level->IsLearningLevel = learning;
    level->prices->SetPriceOfLevel(1000);
    auto model = std::make_shared<GameSessionModel>(type, level, nullptr, globalLevel, globalLevel, "level");
    model->gladeId = w.profile->CurrentGladeId();
    return model;
  }
  // UpdateBalance writes its choice into the model, which is why the model is taken by reference:
  // the caller can look at isForcesBalancer or the level's balance afterwards.
  GameBalancers Choose(GameSessionModel& model, int32_t price = 1000) {
    w.economics->UpdateBalance(model, price);
    return model.TypeOfBalancer;
  }
  // Only the cohort named "deficit" gets the group, every other name reads 0. The group is
  // captured by value because the function outlives this call.
  void DeficitTest(int32_t group) {
    w.economics->services().cohort = [group](std::string_view name) { return name == "deficit" ? group : 0; };
  }
  StartWorld w;
};

TEST_F(EconomicManagerTest, AForcedOutcomeIsUsedOnceAndCleared) {
  DeficitTest(2);  // the forced round skips the deficit rule too
  w.profile->SetCompleteLevelsAmount(1);
  w.profile->SetForcedBalancerForNextGame(GameBalancers::DefeatWith5OrMoreCards);
  auto forced = Record();
  EXPECT_EQ(Choose(*forced), GameBalancers::DefeatWith5OrMoreCards);
  EXPECT_TRUE(forced->isForcesBalancer);
  EXPECT_EQ(w.profile->ForcedBalancerForNextGame(), GameBalancers::None);
  EXPECT_TRUE(w.profile->LastBalanceBag().empty()) << "the ribbon was not asked";
  // With the deficit group back at 0, a false isForcesBalancer below can only mean that the forced
  // outcome was not used a second time.
  DeficitTest(0);
  auto next = Record();
  const GameBalancers drawn = Choose(*next);
  EXPECT_TRUE(drawn == GameBalancers::VictoryWith1Or2Cards || drawn == GameBalancers::DefeatWith1Or2Cards);
  EXPECT_FALSE(next->isForcesBalancer);
  // The first ribbon draw leaves two outcomes in the profile's bag. The forced round before it
  // drew nothing.
  EXPECT_EQ(w.profile->LastBalanceBag().size(), 2u);
}

// The learning flag wins over the type of game, so all three types give Default. The bag stays
// empty because the ribbon is never asked.
TEST_F(EconomicManagerTest, ALearningLevelAlwaysGetsTheTutorialStrategy) {
  for (GameType type : {GameType::Regular, GameType::Hard, GameType::PvP}) {
    auto model = Record(type, 5, true);
    EXPECT_EQ(Choose(*model), GameBalancers::Default);
    // The choice also writes into the level's own balance values, not just into the session's
    // outcome.
    EXPECT_EQ(model->LevelModel->balance->FIELD_PROB_FIELD, 1);
  }
  EXPECT_TRUE(w.profile->LastBalanceBag().empty());
}

// The tutorial list is used up before the bag. Each round has a new record, so the position in the
// lists is remembered outside the session model.
TEST_F(EconomicManagerTest, AHardLevelTakesItsBagInOrder) {
  w.hard->BagBalancers = {GameBalancers::VictoryWith10Cards};
  w.hard->TutorialBalancers = {GameBalancers::DefeatWith1Card};
  auto first = Record(GameType::Hard);
  EXPECT_EQ(Choose(*first), GameBalancers::DefeatWith1Card);
  auto second = Record(GameType::Hard);
  EXPECT_EQ(Choose(*second), GameBalancers::VictoryWith10Cards);
}

// The lock needs both a glade of at least startFromGlade and wealth: coins or free helpers
// strictly above their minimum. So 50001 coins lock at a minimum of 50000 and 50000 do not, while
// one free wild card (1 > 0) is enough with only 100 coins. On glade 2 even 900000 coins do not
// lock.
TEST_F(EconomicManagerTest, VictoryLockFromTheConfiguredGladeForWellOffPlayers) {
  w.ribbon->startFromGlade = 3;
  w.ribbon->minCoinAmountToLockVictory = 50000;
  w.ribbon->minFreeHelperAmountToLockVictory = 0;
  struct Case {
    int32_t glade;
    int32_t coins;
    int32_t freeWildCards;
    GamePredictionLock lock;
  } cases[] = {
      {2, 900000, 0, GamePredictionLock::None},
      {3, 50001, 0, GamePredictionLock::LockVictory},
      {3, 50000, 0, GamePredictionLock::None},
      {3, 100, 1, GamePredictionLock::LockVictory},
  };
  for (const auto& c : cases) {
    w.profile->SetCurrentGladeId(c.glade);
    w.profile->SetCoins(c.coins);
    w.profile->FreeHelpers->freeWildCard.value = c.freeWildCards;
    auto model = Record();
    EXPECT_EQ(w.economics->GetGamePredictionLocker(*model), c.lock) << c.glade << " " << c.coins;
  }
  // The profile still holds the last case, glade 3 with one free wild card, which alone would give
  // LockVictory. A lock already set on the session is therefore returned unchanged.
  auto locked = Record();
  locked->PredictionLocker = GamePredictionLock::LockDefeat;
  EXPECT_EQ(w.economics->GetGamePredictionLocker(*locked), GamePredictionLock::LockDefeat);
}

TEST_F(EconomicManagerTest, DeficitRuleAfterTheFirstCompletedLevel) {
  w.profile->SetCompleteLevelsAmount(1);
  w.profile->SetPlayedLevelsAmount(40);
  // Two hours into the session and with 40 levels played the player no longer counts as early, so
  // the single completed level is what brings the rule into play.
  w.economics->services().secondsFromPlaySessionStart = [] { return 7200.0; };
  DeficitTest(1);  // control group: the ribbon's outcome stands
  for (int i = 0; i < 3; ++i) {
    auto model = Record();
    Choose(*model);
    // The flag is checked and not the outcome, since the ribbon itself may draw
    // VictoryWith1Or2Cards.
    EXPECT_FALSE(model->isForcesBalancer);
  }
  DeficitTest(2);
  for (int i = 0; i < 3; ++i) {
    auto model = Record();
    EXPECT_EQ(Choose(*model), GameBalancers::VictoryWith1Or2Cards);
    EXPECT_TRUE(model->isForcesBalancer);
  }
  // The rule also answers to a second cohort name: "deficit" reads 0 here, and group 3 of
  // "deficit_relaunch" still forces the victory.
  w.economics->services().cohort = [](std::string_view name) { return name == "deficit_relaunch" ? 3 : 0; };
  auto relaunch = Record();
  EXPECT_EQ(Choose(*relaunch), GameBalancers::VictoryWith1Or2Cards);
}

TEST_F(EconomicManagerTest, DeficitRuleForcesEarlyPoorPlayersButNeverAgainstTheVictoryLock) {
  DeficitTest(2);
  // The ribbon can give nothing but a defeat now, so a victory below must come from the deficit
  // rule.
  w.ribbon->BalancerBoxes = {StartTest::Box({{GameBalancers::DefeatWith3OrMoreCards, 50}})};
  w.profile->SetCompleteLevelsAmount(8);
  w.profile->SetPlayedLevelsAmount(13);  // the 14th level
  w.profile->SetCoins(1900);             // 900 left after the price, below twice the level price
  w.economics->services().secondsFromPlaySessionStart = [] { return 7200.0; };
  auto early = Record();
  EXPECT_EQ(Choose(*early), GameBalancers::VictoryWith1Or2Cards);
  // The same player with the victory lock keeps the defeat.
  w.profile->SetCurrentGladeId(3);
  // Coins stay at 1900, so the player is as poor as before; the new glade and the free rounds are
  // what bring in the victory lock.
  w.profile->FreeHelpers->freeRound.value = 2;
  auto locked = Record();
  EXPECT_EQ(Choose(*locked), GameBalancers::DefeatWith3OrMoreCards);
}

// Two conditions must meet: little money left after the price, and an early player. Early means
// fewer than 15 played levels, the first minute of a session, or the first hour of the first
// session. With 1900 coins, 900 remain, below twice the level price of 1000.
TEST_F(EconomicManagerTest, DefeatLockOnlyForEarlyPlayers) {
  auto model = Record();
  w.profile->SetCoins(1900);
  w.profile->SetPlayedLevelsAmount(13);
  w.economics->services().secondsFromPlaySessionStart = [] { return 7200.0; };
  w.economics->services().playSessionIndex = [] { return int64_t{1}; };
  EXPECT_TRUE(w.economics->IsDefeatLocked(*model, 1000));
  w.profile->SetPlayedLevelsAmount(14);
  EXPECT_TRUE(w.economics->IsDefeatLocked(*model, 1000)) << "fewer than 15 played levels";
  w.profile->SetPlayedLevelsAmount(15);  // past the first minute and the first hour
  EXPECT_FALSE(w.economics->IsDefeatLocked(*model, 1000));
  w.economics->services().secondsFromPlaySessionStart = [] { return 30.0; };  // the first minute
  EXPECT_TRUE(w.economics->IsDefeatLocked(*model, 1000));
  w.economics->services().secondsFromPlaySessionStart = [] { return 1800.0; };  // first hour of the first session
  EXPECT_TRUE(w.economics->IsDefeatLocked(*model, 1000));
  // The time is still 1800 s into the first session, so only the money can lift the lock.
  w.profile->SetCoins(3100);  // 2100 left: above twice the price and the extra-cards price
  EXPECT_FALSE(w.economics->IsDefeatLocked(*model, 1000));
  w.profile->SetCoins(1400);  // 400 left: below the first extra-cards price of 500
  w.economics->services().secondsFromPlaySessionStart = [] { return 30.0; };
  // Twice the level price is now 200, and the 400 coins left are above it. The lock thus rests on
  // the extra-cards price alone. The price passed in stays 1000 and is separate from the level's
  // own.
  model->LevelModel->prices->SetPriceOfLevel(100);
  EXPECT_TRUE(w.economics->IsDefeatLocked(*model, 1000));
}

TEST_F(EconomicManagerTest, ResultsShiftTheLastThreeGamesAndKeepTheStreaks) {
  w.profile->SetCompleteLevelsAmount(6);
  w.economics->SaveGameResult(GameResult(GameResultTypes::VICTORY, GameType::Regular, GameResultReasonTypes::NONE, 7, false));
  ASSERT_TRUE(w.profile->ThreeLastGames());
  // A copy, because the next SaveGameResult changes the profile's list.
  const std::vector<GameResult> games = *w.profile->ThreeLastGames();
  ASSERT_EQ(games.size(), 3u);
  // The oldest game drops off the front and the new one joins at the back, so the list stays at
  // three, from level 5 to level 7.
  EXPECT_EQ(games[0].globalLevelId, 5);
  EXPECT_EQ(games[1].result, GameResultTypes::DEFEAT);
  EXPECT_EQ(games[2].globalLevelId, 7);
  EXPECT_EQ(w.profile->lastPredictedGameResult, GameResultTypes::VICTORY);
  EXPECT_EQ(w.profile->VictoryStreak(), 1);
  // Level 3 is below the six completed ones. This result still enters the last three games, but it
  // ends the victory streak and starts a defeat streak at 1.
  w.economics->SaveGameResult(
      GameResult(GameResultTypes::VICTORY_WITH_BOOSTER, GameType::Regular, GameResultReasonTypes::NONE, 3, false));
  EXPECT_EQ(w.profile->VictoryStreak(), 0);
  EXPECT_EQ(w.profile->DefeatStreak(), 1);
  EXPECT_EQ(w.profile->lastPredictedGameResult, GameResultTypes::VICTORY) << "a completed level keeps the last prediction";
  EXPECT_EQ(w.profile->ThreeLastGames()->back().globalLevelId, 3);
}

TEST_F(EconomicManagerTest, AStartCountsTheAttemptsAndThePredictionsOfANewLevel) {
  w.profile->SetCompleteLevelsAmount(4);
  for (int i = 0; i < 4; ++i) {
    auto model = Record(GameType::Regular, 5);
    // The outcomes alternate so that the last one, at i = 3, is DefeatWith1Card, which the check
    // of the history's end relies on.
    model->TypeOfBalancer = i % 2 ? GameBalancers::DefeatWith1Card : GameBalancers::VictoryWith1Or2Cards;
    w.economics->GameWasStarted(model);
    EXPECT_EQ(w.economics->lastStartedGame, model);
  }
  EXPECT_EQ(w.profile->GetCurrentNumberAttemptToWinForLevel(5), 4);
  // Four starts leave three predictions, so the history drops its oldest entry, while the attempts
  // go on to 4.
  EXPECT_EQ(w.profile->GetHistoryOfGamePredictions().size(), 3u);
  EXPECT_EQ(w.profile->LevelsPlayedInCurrentDayInterval, 4);
  // Level 3 is already completed, so its start leaves the attempts counted for level 5 alone.
  auto completed = Record(GameType::Regular, 3);
  w.economics->GameWasStarted(completed);
  EXPECT_EQ(w.profile->GetCurrentNumberAttemptToWinForLevel(5), 4);
  auto learning = Record(GameType::Regular, 6, true);
  w.economics->GameWasStarted(learning);
  EXPECT_EQ(w.profile->GetCurrentNumberAttemptToWinForLevel(6), 1);
  EXPECT_EQ(w.profile->GetHistoryOfGamePredictions().back(), GameBalancers::DefeatWith1Card)
      << "a learning level adds no prediction";
}

TEST_F(EconomicManagerTest, AnotherInitRegistersTheStrategiesAgain) {
  auto model = Record();
  Choose(*model);
  w.economics->Init();
  auto again = Record();
  Choose(*again);
  // The bag lives in the profile and survives Init: the first choice leaves two outcomes and the
  // second leaves one. Each round drew exactly once, also after the strategies were registered
  // again.
  EXPECT_EQ(w.profile->LastBalanceBag().size(), 1u);
}

}  // namespace
