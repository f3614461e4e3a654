// The level start: the level choice, the charge with free levels, boosters and forced predictions,
// the predicted outcome, the scene, the bookkeeping, and a start that fails without keeping the
// charge.
#include <gtest/gtest.h>

#include <stdexcept>

#include "StartTestSupport.h"
#include "economy/ShowMarket.h"
#include "game/balance/GameBalancersName.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicModels.h"
#include "round/start/FirstGameStarter.h"
#include "round/start/HardLevelStartGameManager.h"
#include "round/start/LevelStartAnalytics.h"
#include "round/start/RadevoStartGameManager.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

// Tests run whole starts against a StartWorld, then compare the profile, the session, the switched
// scenes and the sent events. Those outlive a single starter, so a test with several starts sees
// the effects of the earlier ones.
struct GameStarterTest : ::testing::Test {
  // A new starter for each call, because one that has started a game answers AlreadyStarted from
  // then on. The empty list means that no source excepts any mechanics.
  std::unique_ptr<RadevoStartGameManager> Starter() {
    return std::make_unique<RadevoStartGameManager>(w.queue.get(), nullptr, w.glades,
                                                    std::vector<std::shared_ptr<ISkippableLevelMechanics>>{}, nullptr);
  }
  // Without a model the starter chooses the level itself from the player's progress.
  StartGameResult Start(const std::string& from = "MapScreen") { return Starter()->StartGame(from, nullptr); }
  StartWorld w;
};

// A strategy that fails, as a broken configuration or a bug in a strategy would.
class ThrowingStrategy : public BalanceStrategies::IBalanceStrategy {
 public:
  void SetPredictionLock(GamePredictionLock) override {}
  void UpdateBalance(GameSessionModel&, const WinRateConfig&, UserProfileData&) override {
    // The failing-balance test looks for this text in LastError, so the two must stay the same.
    throw std::runtime_error("strategy failed on purpose");
  }
};

TEST_F(GameStarterTest, ARegularStartChargesPriceTimesBetAndOpensTheGameScene) {
  w.profile->SetCurrentBet(2);
  w.profile->SetCompleteLevelsAmount(2);
  // Two levels completed and level 2 played last make level 3 the next one.
  w.profile->SetLastPlayedLevelIndex(2);
  ASSERT_EQ(Start(), StartGameResult::Started);
  auto model = GameStarter::Sessions().GetActiveGameSessionModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->globalLevelId, 3);
  EXPECT_EQ(model->localLevelId, 3);
  EXPECT_EQ(model->LevelFileName.value_or(""), "level_3");
  EXPECT_EQ(model->bet, 2);
  EXPECT_EQ(model->LevelModel->prices->PriceOfLevel(), 1000) << "the level price comes from the glade, not the file";
  // The payment is stored as a negative number: price 1000 times bet 2 gives -2000, and 10000
  // coins become 8000.
  EXPECT_EQ(model->paidCoinsForLevel, -2000);
  EXPECT_EQ(w.profile->Coins(), 8000);
  // The ribbon draws at random, so the test can only rule out Default, the outcome of learning
  // levels and the first game.
  EXPECT_NE(model->TypeOfBalancer, GameBalancers::Default) << "the ribbon chose the outcome";
  EXPECT_EQ(w.switchedTo, std::vector<std::string>{"RadevoGameScene"});
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 3);
  EXPECT_EQ(w.profile->PriceOfLastOpenedLevel(), 1000);
  EXPECT_EQ(w.profile->LastStartedLevel(), 3);
  EXPECT_EQ(w.profile->LevelsOnGlade(), 1);
  EXPECT_EQ(w.sessionLevels, std::vector<std::string>{"Regular"});
  EXPECT_EQ(w.economics->lastStartedGame, model);
  const auto starts = w.Events("levelStart");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(StartWorld::Param<std::string>(*starts[0], "from"), "MapScreen");
  // The event reports the price for one unit of the bet, not the 2000 that were paid.
  EXPECT_EQ(StartWorld::Param<int64_t>(*starts[0], "price"), 1000);
  EXPECT_EQ(StartWorld::Param<std::string>(*starts[0], "prediction"), std::string(GameBalancersName(model->TypeOfBalancer)));
}

// Each free level pays one unit of the bet and coins pay the rest. At bet 3 with 2 free levels one
// unit is left, so 1000 coins go. At bet 2 with 5 free levels nothing is paid and 3 stay. The
// helper is counted only when free levels and coins are mixed, and then once, not once per free
// level.
TEST_F(GameStarterTest, FreeLevelsPayFirstOnePerUnitOfTheBet) {
  const struct {
    int32_t bet, freeLevels;
    int32_t coinsPaid, freeLeft;
    bool helperCounted;
  } cases[] = {
      {3, 2, 1000, 0, true},   // two units free, one in coins
      {2, 5, 0, 3, false},     // free levels cover the bet
      {1, 0, 1000, 0, false},  // no free level
      {3, 3, 0, 0, false},
  };
  for (const auto& c : cases) {
    // The same world serves every case, so coins, free levels and bet are all set anew before each
    // start.
    w.profile->SetCoins(5000);
    w.SetFreeLevels(c.freeLevels);
    w.profile->SetCurrentBet(c.bet);
    ASSERT_EQ(Start(), StartGameResult::Started) << c.bet << "/" << c.freeLevels;
    auto model = GameStarter::Sessions().GetLastGame();
    EXPECT_EQ(w.profile->Coins(), 5000 - c.coinsPaid) << c.bet << "/" << c.freeLevels;
    EXPECT_EQ(model->paidCoinsForLevel, -c.coinsPaid);
    EXPECT_EQ(w.FreeLevels(), c.freeLeft);
    // Looked up with count first, since at throws when the helper was never recorded.
    EXPECT_EQ(model->usedHelpers.count("freeLevels") ? model->usedHelpers.at("freeLevels") : 0, c.helperCounted ? 1 : 0);
  }
}

TEST_F(GameStarterTest, NotEnoughCoinsReportsTheDeficitOpensTheMarketAndChangesNothing) {
  w.profile->SetCoins(1500);
  w.profile->SetCurrentBet(2);
  // Kept in a variable, because the point is that a refusal for lack of coins does not use the
  // starter up.
  auto starter = Starter();
  // Bet 2 costs 2000 and only 1500 are there. The starter checks this before it takes anything, so
  // it has nothing to give back.
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::NotEnoughCoins);
  EXPECT_EQ(w.profile->Coins(), 1500);
  EXPECT_EQ(w.profile->deficitCounter, 1);
  EXPECT_TRUE(w.switchedTo.empty());
  EXPECT_FALSE(GameStarter::Sessions().GetLastGame());
  // An assertion that ends the test, as the next line reads the first action of the queue.
  ASSERT_EQ(w.queue->GetActionsCount(), 1);
  const auto market = w.queue->GetActionAt(0);
  EXPECT_EQ(market->Type(), "SHOW_MARKET");
  EXPECT_EQ(market->GetPriority(), Priority::MAJOR);
  ASSERT_TRUE(market->DataAs<ShowMarket::Data>());
  EXPECT_TRUE(market->DataAs<ShowMarket::Data>()->autoShow);
  EXPECT_EQ(market->DataAs<ShowMarket::Data>()->from, "RadevoStartGameManager");
  // With coins the same starter may start.
  w.profile->SetCoins(2500);
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Started);
}

TEST_F(GameStarterTest, ASecondStartOfTheSameStarterDoesNothing) {
  auto starter = Starter();
  ASSERT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Started);
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::AlreadyStarted);
  // One charge of 1000 from 10000: the second call stops before the payment and before the scene
  // switch.
  EXPECT_EQ(w.profile->Coins(), 9000);
  EXPECT_EQ(w.switchedTo.size(), 1u);
}

// At bet 3 one free level and 2000 coins are taken before the scene is opened. When the switch
// fails, everything the start changed has to go back: coins, free level, total spent, last played
// level, forced outcome and ribbon bag.
TEST_F(GameStarterTest, AFailingSceneSwitchGivesTheChargeBack) {
  w.profile->SetCurrentBet(3);
  w.SetFreeLevels(1);
  w.profile->SetLastPlayedLevelIndex(1);
  // Choosing the balance clears a forced outcome once it is used, so without a restore the player
  // would lose it to a game that never opened.
  w.profile->SetForcedBalancerForNextGame(GameBalancers::VictoryWith10Cards);
  // Read before the start, because a refund that only adds the coins back would leave the total
  // spent too high.
  const double spent = w.profile->SpentCoinsInTotal();
  w.switchWorks = false;
  auto starter = Starter();
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Failed);
  EXPECT_NE(starter->LastError().find("switch refused on purpose"), std::string::npos);
  EXPECT_EQ(w.profile->Coins(), 10000);
  EXPECT_EQ(w.FreeLevels(), 1);
  EXPECT_DOUBLE_EQ(w.profile->SpentCoinsInTotal(), spent);
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 1);
  EXPECT_EQ(w.profile->ForcedBalancerForNextGame(), GameBalancers::VictoryWith10Cards)
      << "the forced outcome is kept for the next start";
  EXPECT_TRUE(w.profile->LastBalanceBag().empty());
  EXPECT_FALSE(GameStarter::Sessions().GetLastGame());
  // The start is reported only for a game that really opens, so a failed one leaves no event
  // behind.
  EXPECT_TRUE(w.Events("levelStart").empty());
  // The failed start may be tried again once the scene can be opened.
  w.switchWorks = true;
  // The failure also releases the starter. This time the charge stays: 10000 - 2000 coins and no
  // free level left.
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Started);
  EXPECT_EQ(w.profile->Coins(), 8000);
  EXPECT_EQ(w.FreeLevels(), 0);
}

TEST_F(GameStarterTest, AFailingBalanceChoiceGivesTheChargeBack) {
  w.economics->SetStrategyMaker(RadevoEconomicManager::Strategy::Ribbon, [] { return std::make_shared<ThrowingStrategy>(); });
  // Init registers the strategies again, which puts the new maker to use.
  w.economics->Init();
  auto starter = Starter();
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Failed);
  EXPECT_NE(starter->LastError().find("strategy failed on purpose"), std::string::npos);
  EXPECT_EQ(w.profile->Coins(), 10000);
  EXPECT_TRUE(w.switchedTo.empty());
  const auto coinEvents = w.accountant->PendingCoins();
  // The refund leaves no coin event waiting either, so the failed start does not show up later as
  // a payment.
  EXPECT_EQ(coinEvents, 0);
}

TEST_F(GameStarterTest, AStartThatCannotOpenTheSceneIsRefusedBeforeTheCharge) {
  w.sceneAvailable = false;
  int coinChanges = 0;
  // Coins of 10000 alone would not tell a refused start from one that was charged and refunded.
  // Counting the changes shows that no coins moved at all.
  w.accountant->OnCoinsWereChanged.Add([&coinChanges](int32_t, const std::string&) { ++coinChanges; });
  EXPECT_EQ(Start(), StartGameResult::Failed);
  EXPECT_EQ(coinChanges, 0);
  EXPECT_EQ(w.profile->Coins(), 10000);
  GameStarter::Services().economicManager = {};
  // The scene is available again, so the absent economic manager is the only reason left to
  // refuse, and the error text names it.
  w.sceneAvailable = true;
  auto starter = Starter();
  EXPECT_EQ(starter->StartGame("MapScreen", nullptr), StartGameResult::Failed);
  EXPECT_NE(starter->LastError().find("EconomicManager"), std::string::npos);
  EXPECT_EQ(coinChanges, 0);
}

TEST_F(GameStarterTest, AVerticalMovingPatternLevelPlaysOnTheDuelSceneWithoutBoosters) {
  w.boosters->SetBoosterStatus(BoosterType::BoosterTornado, BoosterGameStatus::InUse);
  w.boosters->SetBoosterStatus(BoosterType::BoosterWildCards, BoosterGameStatus::InUse);
  // This test hands its own model to the starter, so it can add the mechanic before the start and
  // look at the same object afterwards.
  auto model = w.progress->GetGameModel(1, 0).model;
  ASSERT_TRUE(model);
  model->LevelModel->mechanics.push_back(std::make_shared<VerticalMovingPatternMechanicsModel>());
  model->LevelModel->prices->SetPriceOfLevel(1000);
  ASSERT_EQ(Starter()->StartGame("MapScreen", model), StartGameResult::Started);
  EXPECT_EQ(w.switchedTo, std::vector<std::string>{"PvpGameScene"});
  // Both boosters were selected, yet none is applied on this scene.
  EXPECT_TRUE(model->usedBoosters.empty());
  // The mark for the first use of two boosters stays unset, so their forced victory is still to
  // come in a later game.
  EXPECT_FALSE(w.profile->GameBoostersData->Used2BoosterSimultaneouslyOnce);
  EXPECT_FALSE(model->isForcesBalancer);
}

TEST_F(GameStarterTest, TwoBoostersTheFirstTimeForceACloseVictoryAndTheirFirstGameLocksDefeat) {
  w.boosters->SetBoosterStatus(BoosterType::BoosterTornado, BoosterGameStatus::InUse);
  // An infinite booster counts as one of the two just like one from the stock. It is recorded
  // under its Time name, the other under its Amount name.
  w.boosters->SetBoosterStatus(BoosterType::BoosterExtraCards, BoosterGameStatus::Infinite);
  ASSERT_EQ(Start(), StartGameResult::Started);
  auto model = GameStarter::Sessions().GetLastGame();
  EXPECT_EQ(model->usedBoosters, (std::vector<std::string>{"boosterTornadoAmount", "boosterExtraCardsTime"}));
  EXPECT_EQ(model->TypeOfBalancer, GameBalancers::VictoryWith0Cards) << "forced outcomes are used as they are";
  EXPECT_TRUE(model->isForcesBalancer);
  EXPECT_EQ(model->PredictionLocker, GamePredictionLock::LockDefeat);
  EXPECT_TRUE(w.profile->GameBoostersData->Used2BoosterSimultaneouslyOnce);
  const auto boosterEvents = w.Events("getBooster");
  ASSERT_EQ(boosterEvents.size(), 2u);
  // An amount of -1 records that one booster was spent.
  EXPECT_EQ(StartWorld::Param<int64_t>(*boosterEvents[0], "amount"), -1);
  EXPECT_EQ(StartWorld::Param<std::string>(*boosterEvents[0], "from"), "LevelStart");
  const auto start = w.Events("levelStart");
  EXPECT_EQ(StartWorld::Param<std::string>(*start[0], "Booster_2"), "boosterExtraCardsTime");
  // Booster fields without a booster read None instead of being left out.
  EXPECT_EQ(StartWorld::Param<std::string>(*start[0], "Booster_3"), "None");
  // The second time two boosters force nothing more.
  ASSERT_EQ(Start(), StartGameResult::Started);
  EXPECT_FALSE(GameStarter::Sessions().GetLastGame()->isForcesBalancer);
}

TEST_F(GameStarterTest, TheFirstGameWithoutABoosterRightAfterOneIsForcedToADefeat) {
  // Both sides of the limit: a pause of exactly 300 s still forces the defeat, 301 s does not.
  for (const int64_t pause : {300, 301}) {
    // What the starter remembers of the last booster game is shared between starters. Without this
    // reset the first pass would reach into the second.
    GameStarter::ResetSharedState();
    w.boosters->SetBoosterStatus(BoosterType::BoosterTornado, BoosterGameStatus::InUse);
    ASSERT_EQ(Start(), StartGameResult::Started);
    // The second game must start without a booster, so the selection is cleared between the two.
    w.boosters->ClearSelection();
    w.world.clock->AdvanceMs(pause * 1000);
    ASSERT_EQ(Start(), StartGameResult::Started);
    auto model = GameStarter::Sessions().GetLastGame();
    if (pause == 300) {
      EXPECT_EQ(model->TypeOfBalancer, GameBalancers::DefeatWith5OrMoreCards);
      EXPECT_TRUE(model->isForcesBalancer);
    } else {
      EXPECT_FALSE(model->isForcesBalancer) << "301 s apart";
    }
  }
}

TEST_F(GameStarterTest, PlayedLevelsCatchUpWithCompletedLevels) {
  w.profile->SetTotalPlayedLevelsAmount(3);
  w.profile->SetCompleteLevelsAmount(10);
  ASSERT_EQ(Start(), StartGameResult::Started);
  // The total of 3 is first raised to the 10 completed levels, then this start adds one. Counting
  // on from the old total would give 4.
  EXPECT_EQ(w.profile->TotalPlayedLevelsAmount(), 11);
}

TEST_F(GameStarterTest, ExceptedMechanicsMoveTheChoiceToALaterFile) {
  // Level 2 holds a moving-pattern mechanic that a source excepts; level 3 is played instead.
  const MechanicClasses::Registration moving(Mechanics::MOVING_PATTERN);  // as if its class were built
  auto locked = StartTest::SmallLevel();
  locked["mechanics"] = nlohmann::json::parse(R"([{"MechanicsType": 15, "Id": 1, "FieldSize": 3}])");
  // Stored under the name of an existing file, so the starter reads this content when it tries
  // level 2.
  w.levels->AddAsset("level_2", locked.dump());
  struct Source : ISkippableLevelMechanics {
    std::vector<Mechanics> GetMechanicExceptions() const override { return {Mechanics::MOVING_PATTERN}; }
  };
  // With level 1 played last, level 2 is the next choice, and only the exception moves it on to
  // level 3.
  w.profile->SetLastPlayedLevelIndex(1);
  // Built directly, as Starter always passes an empty list of sources.
  RadevoStartGameManager starter(w.queue.get(), nullptr, w.glades, {std::make_shared<Source>()}, nullptr);
  ASSERT_EQ(starter.StartGame("MapScreen", nullptr), StartGameResult::Started);
  EXPECT_EQ(GameStarter::Sessions().GetLastGame()->localLevelId, 3);
}

TEST_F(GameStarterTest, AHardLevelReplaysAConfiguredFileAtOneAndAHalfTimesTheRewards) {
  auto hard = std::make_shared<HardLevelsConfig>();
  // The first id of the list is taken as it stands: 4 comes before 2, so the list is not sorted.
  hard->LevelIds = {4, 2};
  hard->BagBalancers = {GameBalancers::DefeatWith1Card};
  // Two readers need the same bag: the starter is given its own configuration, while the economic
  // manager reads the one in w.
  w.hard->BagBalancers = hard->BagBalancers;
  w.profile->SetCompleteLevelsAmount(9);
  HardLevelStartGameManager starter(w.queue.get(), nullptr, w.glades, {}, nullptr, hard);
  ASSERT_EQ(starter.StartGame("MapScreen", nullptr), StartGameResult::Started);
  auto model = GameStarter::Sessions().GetLastGame();
  EXPECT_EQ(model->GameType, GameType::Hard);
  EXPECT_EQ(model->LevelFileName.value_or(""), "level_4");
  // The level number follows progress and not the replayed file: nine completed levels make this
  // the tenth, played on level_4.
  EXPECT_EQ(model->globalLevelId, 10);
  EXPECT_FLOAT_EQ(model->rewardMultiplier, 1.5f);
  EXPECT_EQ(model->TypeOfBalancer, GameBalancers::DefeatWith1Card);
  EXPECT_EQ(w.profile->HardLevelsPlayed(), 1);
  EXPECT_EQ(w.sessionLevels, std::vector<std::string>{"Hard"});
}

TEST_F(GameStarterTest, TheFirstGameStartsLevelOneWithoutChargeOrSceneSwitch) {
  // With no coins a regular start would answer NotEnoughCoins, so a start that works here shows
  // that the first game asks for no payment.
  w.profile->SetCoins(0);
  FirstGameStarter starter(w.queue.get());
  ASSERT_EQ(starter.StartGame("FirstGameStart", nullptr), StartGameResult::Started);
  auto model = GameStarter::Sessions().GetActiveGameSessionModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->globalLevelId, 1);
  EXPECT_EQ(model->LevelFileName.value_or(""), "level_1");
  EXPECT_EQ(model->bet, 1);
  EXPECT_EQ(model->gladeId, 1);
  EXPECT_EQ(model->TypeOfBalancer, GameBalancers::Default);
  EXPECT_EQ(w.profile->Coins(), 0);
  // This starter leaves the scene alone, unlike the regular one, which switches to the game scene
  // itself.
  EXPECT_TRUE(w.switchedTo.empty());
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 1);
  EXPECT_EQ(w.profile->LevelsOnGlade(), 1);
  const auto start = w.Events("levelStart");
  ASSERT_EQ(start.size(), 1u);
  // The event carries the starter's own source name and not the "FirstGameStart" passed to
  // StartGame.
  EXPECT_EQ(StartWorld::Param<std::string>(*start[0], "from"), "FirstGame");
  EXPECT_FALSE(StartWorld::Param<bool>(*start[0], "retry"));
  EXPECT_EQ(StartWorld::Param<std::string>(*start[0], "prediction"), "Default");
}

TEST_F(GameStarterTest, TheStartChainsFirstGameStartsLevelOneAtBetOne) {
  // The static call needs no starter object from the caller, so the result is read from the shared
  // sessions.
  FirstGameStarter::StartFirstGame(w.queue.get(), "FirstGameStart");
  auto model = GameStarter::Sessions().GetLastGame();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->localLevelId, 1);
  EXPECT_EQ(model->bet, 1);
}

// The list joins two sources, the level's mechanics and the special types of its cards. Lock is
// added before door but comes out after it, two wild cards give one entry, and a regular card
// gives none.
TEST(LevelStartEventTest, MechanicsAreNamedOnceAndSortedAndMissingBoostersReadNone) {
  auto level = std::make_shared<LevelModel>();
  level->mechanics.push_back(std::make_shared<LockMechanicsModel>());
  level->mechanics.push_back(std::make_shared<DoorMechanicsModel>());
  for (CARD_TYPE type : {CARD_TYPE::REGULAR_CARD, CARD_TYPE::WILD_CARD, CARD_TYPE::WILD_CARD}) {
    auto card = std::make_shared<CardModel>();
    card->cardType = type;
    level->cards.push_back(card);
  }
  // The deck's size becomes cardsInHand, so four empty places are enough.
  level->deck.resize(4);
  // The two numbers differ on purpose: levelLoop must report the second one, 40.
  GameSessionModel model(GameType::Regular, level, nullptr, 12, 40, "level_40");
  model.usedBoosters = {"boosterTornadoAmount", "boosterWildCardsTime"};
  model.TypeOfBalancer = GameBalancers::VictoryWith0Cards;
  UserProfileData profile;
  profile.SetWinInRowAmount(4);
  Analytics::LevelStartEvent e(model, "MapScreen", false, &profile);
  EXPECT_EQ(e.name(), "levelStart");
  // A list, embedded in the server's record as a list.
  const auto* mechanics = e.Find("mechanics");
  // The pointer is tested first, as Find returns null for an absent field, and std::get on the
  // next line would throw if another type were held.
  ASSERT_TRUE(mechanics && std::holds_alternative<Corvanta::Analytics::AnalyticsJson>(*mechanics));
  EXPECT_EQ(std::get<Corvanta::Analytics::AnalyticsJson>(*mechanics).value->dump(), R"(["DOOR","LOCK","WILD_CARD"])");
  EXPECT_EQ(StartWorld::Param<std::string>(e, "Booster_3"), "None");
  EXPECT_EQ(StartWorld::Param<std::string>(e, "prediction"), "VictoryWith0Cards");
  EXPECT_EQ(StartWorld::Param<int64_t>(e, "cardsInHand"), 4);
  EXPECT_EQ(StartWorld::Param<int64_t>(e, "levelLoop"), 40);
  EXPECT_EQ(StartWorld::Param<int64_t>(e, "winStreak"), 4);
  // A regular game has no opponent, and the field is then absent altogether, unlike an empty
  // booster field.
  EXPECT_EQ(e.Find("opponent"), nullptr);
  EXPECT_EQ(e.map().front().first, "retry");
}

TEST(SkillFactorEventTest, SentOnlyAtTheFiftiethLevelWithinTheThresholds) {
  const struct {
    int32_t played;
    int64_t missed;
    bool sent;
  } cases[] = {{50, 5, true}, {50, 19, true}, {50, 20, false}, {50, 4, false}, {49, 5, false}, {51, 5, false}};
  for (const auto& c : cases) {
    UserProfileData profile;
    profile.playedLevelsAmount = c.played;
    profile.missedAvailableTurnsAmount = c.missed;
    int sends = 0;
    // The comparison adds 1 only for an event of the right name, so an event with another name
    // would show up as a wrong count.
    EXPECT_EQ(Analytics::SkillFactorEvent::TrySend(profile, [&sends](const auto& e) { sends += e.name() == "skillFactor"; }),
              c.sent)
        << c.played << " " << c.missed;
    // The returned value and the real calls must agree, and a send happens once at most.
    EXPECT_EQ(sends, c.sent ? 1 : 0);
  }
}

TEST(GameSessionContextTest, CopiesTheRecordAndIsEmptyWithout) {
  GameSessionModel model(GameType::Regular, std::make_shared<LevelModel>(), nullptr, 1, 1, "x");
  model.CardRemainsOnHands = 4;
  model.CardRemainsOnField = 9;
  model.usedHelpers["UNDO"] = 2;
  const Analytics::GameSessionContext context(&model);
  // Changed after the context was made. The context still reads 2, so it holds its own copy and
  // later play cannot alter it.
  model.usedHelpers["UNDO"] = 3;
  EXPECT_EQ(context.cardsInHand, 4);
  EXPECT_EQ(context.cardsOnField, 9);
  EXPECT_EQ(context.usedHelpers.at("UNDO"), 2);
  // A null session is allowed and gives an empty context with zero counts.
  const Analytics::GameSessionContext none(nullptr);
  EXPECT_TRUE(none.usedHelpers.empty());
  EXPECT_EQ(none.cardsInHand, 0);
}

}  // namespace
