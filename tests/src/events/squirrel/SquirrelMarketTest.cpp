// The squirrel market: the streak game counts streak purposes into phases and pays a completed
// phase's reward times the round's bet and multiplier (halves to even), takes exactly that back when
// the completing purpose is undone, and counts nothing past the last phase; the boxes fill from the
// pending points, a full box pays once and carries the surplus over, the last box repeats; a won
// round's points are pending with the win, a lost one brings none; the endless box cycles its item
// kinds and the levels cycle the bar's layouts.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/squirrel/SquirrelMarketAdminModule.h"
#include "events/squirrel/SquirrelMarketConfig.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "events/squirrel/SquirrelStreakGame.h"
#include "events/squirrel/SquirrelTurnGame.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Random.h"
#include "round/endround/StreakAction.h"
#include "tutorial/LearningActions.h"

namespace Tillbrook::Game {
namespace {

// Pairs costs and rewards by position, so rewards needs at least as many entries as costs. The
// last field is the running total at which a phase ends: costs 3, 4 and 5 give totals 3, 7 and 12.
// Phases number from 1.
ProgressBarPhases Layout(const std::vector<int32_t>& costs, const std::vector<int32_t>& rewards) {
  ProgressBarPhases layout;
  int32_t total = 0;
  for (size_t i = 0; i < costs.size(); ++i) {
    total += costs[i];
    layout.Phases.push_back({static_cast<int32_t>(i) + 1, "acorn", rewards[i], costs[i], total});
  }
  return layout;
}

// Holds the run's profile, configuration and view as shared objects which the manager reaches
// through getters. A test may change their contents after construction and the manager sees it;
// putting a new object into config or view would not reach it, because the getters captured the
// first one.
struct Market {
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<SquirrelMarketConfig> config = std::make_shared<SquirrelMarketConfig>();
  std::shared_ptr<SquirrelMarketViewConfig> view = std::make_shared<SquirrelMarketViewConfig>();
  std::shared_ptr<SquirrelMarketManager> manager;

  // With the default costs the boxes have Ids 0, 1 and 2, cost 10, 20 and 30 points and pay 1, 2
  // and 3 free undos, so the amount paid tells which box was collected.
  explicit Market(std::vector<int32_t> boxCosts = {10, 20, 30}) {
    for (size_t i = 0; i < boxCosts.size(); ++i)
      config->Boxes.push_back({static_cast<int32_t>(i), boxCosts[i], {{RewardTypes::freeUndo, static_cast<int32_t>(i) + 1, ""}}});
    config->AvailableProgressBarPhases = {Layout({3, 4, 5}, {1, 2, 5})};
    config->ItemRepeatsOverGoal = 1;
    SquirrelMarketServices s;
    s.config = [c = config] { return c; };
    s.viewConfig = [v = view] { return v; };
    s.rewards = RewardServices{};
    manager = std::make_shared<SquirrelMarketManager>(
        s, [p = profile] { return p; }, [] { return nullptr; });
    manager->InitParts();
    // CurrentBox counts from 1 while the Ids count from 0: box 1 is the one with Id 0, costing 10.
    Record().CurrentBox = 1;
    // With this flag off the level's game holds no firework back and queues no tip, so the tests
    // of the tips rely on it.
    Record().gameManagerAvailable = true;
  }
  SquirrelMarketData& Record() { return *profile->SquirrelMarketData; }
  // A round's streak game with the round's bet and multiplier.
  std::shared_ptr<SquirrelStreakGameManager> Game(int32_t bet, float multiplier) {
    // The cast yields a game as long as the record's skin is not the turn one; with that skin it
    // gives null and the Init below would have no object. In the endless box each call also moves
    // the item kind's cycle on.
    auto game = std::dynamic_pointer_cast<SquirrelStreakGameManager>(manager->CreateGameManager());
    LiveOpsRoundContext context;
    context.gameSessionModel = std::make_shared<GameSessionModel>(GameType::Regular, nullptr, nullptr);
    context.gameSessionModel->bet = bet;
    context.gameSessionModel->rewardMultiplier = multiplier;
    game->Init(context);
    return game;
  }
};

// Makes a new action on each call. An undo names the action it takes back, so a test that undoes
// has to keep the pointer it gave to OnAddedAction.
BaseAction::ActionPtr Purpose() {
  return std::make_shared<StreakAction>(std::any(), StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE, Priority::MAJOR);
}

TEST(SquirrelStreakGame, PhasesPayTheirRewardTimesBetAndMultiplierOnce) {
  // Phases of 3, 4 and 5 steps paying 1, 2 and 5; bet 2, multiplier 1.
  struct Case {
    int32_t streaks;
    int32_t points;
  };
  // The phases end at 3, 7 and 12 streaks. With bet 2 they pay 1 x 2 = 2, 2 x 2 = 4 and 5 x 2 =
  // 10, so the sum stands at 2, 6 and 16. Each end is tested with the count just before it, since
  // a phase in progress pays nothing; 13 and 20 show that the sum stays at 16.
  const Case cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 2}, {6, 2}, {7, 6}, {11, 6}, {12, 16}, {13, 16}, {20, 16}};
  for (const Case& c : cases) {
    Market market;
    auto game = market.Game(2, 1.0f);
    for (int32_t i = 0; i < c.streaks; ++i) game->OnAddedAction(Purpose());
    EXPECT_EQ(game->CollectedItems(), c.points) << c.streaks << " streaks";
  }
}

TEST(SquirrelStreakGame, TheMultiplierRoundsHalvesToEven) {
  struct Case {
    int32_t reward;
    float multiplier;
    int32_t points;
  };
  // 3 x 1.5 = 4.5 gives 4 and 1 x 1.5 = 1.5 gives 2, so neither cutting off nor rounding halves up
  // would pass both. 5 x 0.5 and 2 x 1.25 are both 2.5 and give 2. The factors are exact as
  // floats, so these are true halves.
  const Case cases[] = {{3, 1.5f, 4}, {1, 1.5f, 2}, {5, 0.5f, 2}, {2, 1.25f, 2}, {4, 1.0f, 4}};
  for (const Case& c : cases) {
    Market market;
    // One phase of one step, set before the game is made: a single purpose completes it, and the
    // sum is that one rounded reward.
    market.config->AvailableProgressBarPhases = {Layout({1}, {c.reward})};
    auto game = market.Game(1, c.multiplier);
    game->OnAddedAction(Purpose());
    EXPECT_EQ(game->CollectedItems(), c.points) << c.reward << " x " << c.multiplier;
  }
}

// The undos run from the newest purpose back, and the kept list is indexed from 0: streaks[12] is
// the 13th purpose. Points gives the steps counted, CollectedItems what the completed phases paid.
TEST(SquirrelStreakGame, UndoTakesBackOnlyThePhaseTheUndonePurposeCompleted) {
  Market market;
  auto game = market.Game(2, 1.0f);
  std::vector<BaseAction::ActionPtr> streaks;
  for (int i = 0; i < 13; ++i) {
    streaks.push_back(Purpose());
    game->OnAddedAction(streaks.back());
  }
  ASSERT_EQ(game->CollectedItems(), 16);
  // The 13th came after the last phase: its undo changes nothing.
  game->OnUndoAction(streaks[12]);
  EXPECT_EQ(game->CollectedItems(), 16);
  EXPECT_EQ(game->Points(), 12);
  // The 12th completed the last phase: its 10 points go.
  game->OnUndoAction(streaks[11]);
  EXPECT_EQ(game->CollectedItems(), 6);
  EXPECT_EQ(game->Points(), 11);
  // Indices 10 down to 7 are the 11th to the 8th purpose. The steps fall from 11 to 7, which still
  // reaches the second phase's end at 7, so its reward stays.
  for (int i = 10; i >= 7; --i) game->OnUndoAction(streaks[static_cast<size_t>(i)]);
  EXPECT_EQ(game->CollectedItems(), 6) << "undoing the 8th to 11th takes nothing";
  // The steps fall from 7 to 6, below the second phase's end: 6 - 2 x 2 = 2 is left, the first
  // phase's pay.
  game->OnUndoAction(streaks[6]);
  EXPECT_EQ(game->CollectedItems(), 2) << "undoing the 7th takes its phase's 4";
  // Counted again after the undo, the phase pays again.
  game->OnAddedAction(Purpose());
  EXPECT_EQ(game->CollectedItems(), 6);
}

// The level start's tips: the meter's, then the bar's, queued until the bar is learned; the first
// firework of the level waits for those still to come.
TEST(SquirrelStreakGame, TipsStillToComeHoldTheFireworks) {
  struct Case {
    bool meterKnown, barKnown;
    std::vector<std::string> held;
    std::vector<std::string> queued;
  };
  const std::string meter = SquirrelStreakTipTypes::STREAK_METER, bar = SquirrelStreakTipTypes::PROGRESS_BAR;
  // Holding and queueing follow different rules. A tip holds the fireworks while its own knowledge
  // is missing, but the bar's knowledge alone decides the queue: with only the meter known both
  // tips are queued, with only the bar known none is, though the meter still holds.
  const Case cases[] = {
      {false, false, {meter, bar}, {meter, bar}},
      {true, false, {bar}, {meter, bar}},
      {false, true, {meter}, {}},
      {true, true, {}, {}},
  };
  for (const Case& c : cases) {
    Market market;
    if (c.meterKnown) market.manager->LearnKnowledge(Knowledge::SQUIRREL_MARKET_STREAK_METER);
    if (c.barKnown) market.manager->LearnKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR);
    ActionManager queue;
    queue.Start(true);
    std::vector<std::string> queued;
    std::vector<std::shared_ptr<LearningActions>> tips;
    // Listening to the adding shows which tips were queued and in what order without playing them.
    // It must be in place before ShowAnimationAfterCardsOpened, which queues them.
    queue.AddListenerOfAdding<LearningActions>([&](const BaseAction::ActionPtr& a) {
      queued.push_back(a->type);
      tips.push_back(std::dynamic_pointer_cast<LearningActions>(a));
    });
    auto game = std::dynamic_pointer_cast<SquirrelStreakGameManager>(market.manager->CreateGameManager());
    LiveOpsRoundContext context;
    context.actionManager = &queue;
    context.gameSessionModel = std::make_shared<GameSessionModel>(GameType::Regular, nullptr, nullptr);
    game->Init(context);
    // Read before any tip is queued: the held list is already right after Init, so a firework at
    // the very start of the level finds it.
    EXPECT_EQ(game->GetActions(), c.held) << c.meterKnown << c.barKnown;
    game->ShowAnimationAfterCardsOpened();
    EXPECT_EQ(queued, c.queued) << c.meterKnown << c.barKnown;
    // Taking a tip away records its knowledge: the fireworks no longer wait for it.
    for (const auto& tip : tips) {
      // A failed cast in the listener leaves a null tip; the check turns that into null data, so
      // the assertion ends the test before the pointer is used.
      const auto* data = tip ? tip->DataAs<ShowTipToTargetData>() : nullptr;
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->tipByKnowledge, tip->knowledge);
      ASSERT_TRUE(data->callback);
      data->callback(tip->knowledge);
    }
    // With only the bar known no tip was queued and none could be taken away, so the meter is
    // still held and the list is not empty. That case is left out here.
    if (!tips.empty()) {
      EXPECT_TRUE(game->GetActions().empty());
    }
  }
}

// Outside the run's announced game (its badge not yet seen) the level holds nothing and shows no tip.
TEST(SquirrelStreakGame, AGameNotYetAnnouncedHoldsNoFirework) {
  Market market;
  // Neither knowledge is learned, so both tips would otherwise be due. The flag alone keeps them
  // away.
  market.Record().gameManagerAvailable = false;
  ActionManager queue;
  queue.Start(true);
  int queued = 0;
  queue.AddListenerOfAdding<LearningActions>([&](const BaseAction::ActionPtr&) { ++queued; });
  auto game = std::dynamic_pointer_cast<SquirrelStreakGameManager>(market.manager->CreateGameManager());
  LiveOpsRoundContext context;
  context.actionManager = &queue;
  game->Init(context);
  EXPECT_TRUE(game->GetActions().empty());
  game->ShowAnimationAfterCardsOpened();
  EXPECT_EQ(queued, 0);
}

// Backgrounds 5 and 9 kept (7 is configured but the game has none); glades 0 to 8 show 1, 5, 3, 5,
// 2, 6, 9, 4, 8.
TEST(SquirrelMarketLevels, TheRunsBackgroundFollowsTheNearestGladeThatShowsOne) {
  const std::vector<int32_t> configured{5, 7, 9};
  // Stands in for the lookup of the backgrounds the game has. It drops 7 although that is
  // configured.
  const auto exists = [](int32_t id) { return id == 5 || id == 9; };
  const std::vector<int32_t> glades{1, 5, 3, 5, 2, 6, 9, 4, 8};
  struct Case {
    int32_t glade, background;
  };
  // 5 and 9 are kept backgrounds and come back as they are: 5 gives 5 even though entry 5 of the
  // list shows 6 and stands beside the 9. 7 is configured but not kept, so it gives 9. 12 and -1
  // lie outside the list and still get a background, 9 and 5.
  const Case cases[] = {{3, 5}, {9, 9}, {5, 5}, {7, 9}, {8, 9}, {6, 9}, {12, 9}, {-1, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(SquirrelLevelBackgroundId(configured, exists, glades, c.glade), c.background) << "glade " << c.glade;
  EXPECT_EQ(SquirrelLevelBackgroundId({7}, exists, glades, 3), 3) << "none kept: the glade's own";
  EXPECT_EQ(SquirrelLevelBackgroundId(configured, exists, {1, 2, 3, 4, 6, 8}, 6), 6) << "no glade shows one";
}

TEST(SquirrelStreakGame, OtherStreakActionsCountNothing) {
  Market market;
  auto game = market.Game(1, 1.0f);
  market.config->AvailableProgressBarPhases = {Layout({1}, {1})};
  // These actions share the purpose's class and priority and differ in the type alone, so the type
  // must decide what counts.
  for (const char* type : {StreakActionTypes::CLEAN_ALL, StreakActionTypes::SHOW_POINT, StreakActionTypes::PREPARE_STREAK})
    game->OnAddedAction(std::make_shared<StreakAction>(std::any(), type, Priority::MAJOR));
  EXPECT_EQ(game->Points(), 0);
  EXPECT_EQ(game->CollectedItems(), 0);
}

TEST(SquirrelStreakGame, LevelsCycleThroughTheLayouts) {
  Market market;
  // Each layout has one phase with a cost of its own, so the cost names the layout a level got.
  // With three layouts the fourth level starts again at the first.
  market.config->AvailableProgressBarPhases = {Layout({1}, {1}), Layout({2}, {1}), Layout({3}, {1})};
  const int32_t expected[] = {1, 2, 3, 1, 2};
  for (int32_t cost : expected) {
    auto game = market.Game(1, 1.0f);
    ASSERT_EQ(game->Phases().size(), 1u);
    EXPECT_EQ(game->Phases().front().Coast, cost);
    market.manager->DestroyGameManager();
  }
}

TEST(SquirrelStreakGame, TheEndlessBoxCyclesItsItemKinds) {
  Market market;
  // Each kind stays for two levels before the next one comes. CurrentMixedItem counts the kinds
  // from 1, and 0 means that no endless level has begun.
  market.config->ItemRepeatsOverGoal = 2;
  market.view->SupportedItems = {"acorn", "nut", "apple"};
  market.Game(1, 1.0f);
  EXPECT_EQ(market.Record().CurrentMixedItem, 0) << "before the endless box it stays";
  // Three boxes are configured, so 4 is the first number past them. The level played before in box
  // 1 does not use up one of the first kind's two turns.
  market.Record().CurrentBox = 4;
  const int32_t expected[] = {1, 1, 2, 2, 3, 3, 1};
  for (int32_t item : expected) {
    market.Game(1, 1.0f);
    EXPECT_EQ(market.Record().CurrentMixedItem, item);
  }
}

TEST(SquirrelMarketBoxes, AFullBoxPaysOnceAndCarriesTheSurplusOver) {
  Market market;
  auto& r = market.Record();
  // Box 1 costs 10. Collecting takes 10 of the 12 pending points into the run's total and leaves 2
  // pending for box 2, whose own progress starts at 0.
  r.PendingBoxProgress = 12;
  EXPECT_TRUE(market.manager->HasPendingRewards());
  std::vector<RewardData> paid;
  ASSERT_TRUE(market.manager->CollectProgressReward(nullptr, &paid));
  EXPECT_EQ(paid, (std::vector<RewardData>{{RewardTypes::freeUndo, 1, ""}}));
  EXPECT_EQ(r.CurrentBox, 2);
  EXPECT_EQ(r.CurrentBoxProgress, 0);
  EXPECT_EQ(r.PendingBoxProgress, 2);
  // The total takes in the box's cost alone here. The surplus of 2 joins it in ApplyProgressScore
  // below, so no point is counted twice: 10 + 2 = 12.
  EXPECT_EQ(r.currentCollectedPoints, 10);
  // Not full: a second collect pays nothing.
  EXPECT_FALSE(market.manager->HasPendingRewards());
  // Box 2 costs 20 and has 0 + 2 points. A refused collect leaves the box number as it is.
  EXPECT_FALSE(market.manager->CollectProgressReward(nullptr, &paid));
  EXPECT_EQ(r.CurrentBox, 2);
  ASSERT_TRUE(market.manager->ApplyProgressScore());
  EXPECT_EQ(r.CurrentBoxProgress, 2);
  EXPECT_EQ(r.PendingBoxProgress, 0);
  EXPECT_EQ(r.currentCollectedPoints, 12);
  EXPECT_FALSE(market.manager->ApplyProgressScore()) << "nothing pending";
}

TEST(SquirrelMarketBoxes, ABoxIsFullAtItsCostExactly) {
  struct Case {
    int32_t current, pending;
    bool full;
  };
  // Progress and pending points are added and compared with the cost of 10: 4 + 6 is full, 4 + 5
  // is not. A box already at 10 is full with nothing pending.
  const Case cases[] = {{0, 10, true}, {4, 6, true}, {4, 5, false}, {0, 9, false}, {10, 0, true}};
  for (const Case& c : cases) {
    Market market;
    market.Record().CurrentBoxProgress = c.current;
    market.Record().PendingBoxProgress = c.pending;
    EXPECT_EQ(market.manager->HasPendingRewards(), c.full) << c.current << " + " << c.pending;
  }
}

TEST(SquirrelMarketBoxes, TheLastBoxsCollectRaisesTheEndOnceAndTheEndlessBoxOnlyGathersTheScore) {
  Market market;
  // Numbers past the last box keep giving the last one, Id 2, and 0 gives the first, so a lookup
  // with such a number still finds a box.
  for (int32_t n : {3, 4, 5, 9}) EXPECT_EQ(market.config->GetCurrentBox(n)->Id, 2);
  EXPECT_EQ(market.config->GetCurrentBox(0)->Id, 0);
  int32_t raised = 0;
  market.manager->OnLastBoxCollected.Add([&] { ++raised; });
  auto& r = market.Record();
  // Box 3 is the last configured one and costs 30, so the 30 pending points fill it with no
  // surplus.
  r.CurrentBox = 3;
  r.PendingBoxProgress = 30;
  ASSERT_TRUE(market.manager->CollectProgressReward(nullptr));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(r.wasStopped);
  // Past the configured boxes the endless box gathers the score: never full, it pays nothing, and
  // its points go into the run's total.
  r.PendingBoxProgress = 30;
  EXPECT_FALSE(market.manager->HasPendingRewards());
  EXPECT_FALSE(market.manager->CollectProgressReward(nullptr));
  EXPECT_EQ(raised, 1) << "the endless box is no last configured box";
  EXPECT_EQ(r.CurrentBox, 4);
  ASSERT_TRUE(market.manager->ApplyProgressScore());
  // 30 from the last box's collect and 30 gathered in the endless box.
  EXPECT_EQ(r.currentCollectedPoints, 60);
}

TEST(SquirrelMarketRounds, AWonRoundsPointsArePendingAndALostOneBringsNone) {
  Market market;
  auto game = market.Game(1, 1.0f);
  // Three purposes end the first phase, which pays 1 x 1 = 1 at bet 1.
  for (int i = 0; i < 3; ++i) game->OnAddedAction(Purpose());
  ASSERT_EQ(game->CollectedItems(), 1);
  GameSessionModel won(GameType::Regular, nullptr, nullptr);
  won.ResultType = GameResultTypes::VICTORY;
  market.manager->OnEndGame(won);
  EXPECT_EQ(market.Record().PendingBoxProgress, 1);
  EXPECT_EQ(market.Record().lastGamePoints, 1);
  EXPECT_EQ(market.Record().VictoryPerBox, 1);
  GameSessionModel lost(GameType::Regular, nullptr, nullptr);
  lost.ResultType = GameResultTypes::DEFEAT;
  // A defeat sets the last game's points back to 0 but leaves the point still pending from the
  // win.
  market.manager->OnEndGame(lost);
  EXPECT_EQ(market.Record().PendingBoxProgress, 1);
  EXPECT_EQ(market.Record().lastGamePoints, 0);
}

TEST(SquirrelMarketConfig, LayoutTotalsAreMendedToTheRunningSumOfTheCosts) {
  // The values are out of range or inconsistent on purpose. The box's Id becomes its position, 0,
  // and its cost is raised to 1, since a box costing 0 would be full without a point. The totals 9
  // and 3 become 2 and 2 + 3 = 5, and the missing Number is filled in by position.
  nlohmann::ordered_json j = {
      {"Boxes", {{{"Id", 5}, {"Coast", 0}, {"Rewards", nlohmann::ordered_json::array()}}}},
      {"AvailableProgressBarPhases",
       {{{"Phases",
          {{{"Coast", 2}, {"TotalCoast", 9}, {"RewardCount", 1}}, {{"Coast", 3}, {"TotalCoast", 3}, {"RewardCount", 1}}}}}}},
      {"ItemRepeatsOverGoal", 0}};
  SquirrelMarketConfig config;
  config.LoadFromJson(j);
  ASSERT_EQ(config.Boxes.size(), 1u);
  EXPECT_EQ(config.Boxes[0].Id, 0);
  EXPECT_EQ(config.Boxes[0].Coast, 1);
  const auto phases = config.GetProgressPhases(0);
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ(phases[0].TotalCoast, 2);
  EXPECT_EQ(phases[1].TotalCoast, 5);
  EXPECT_EQ(phases[1].Number, 2);
  EXPECT_GE(config.ItemRepeatsOverGoal, 1);
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

TEST(SquirrelMarketSkins, TheTurnSkinPlaysTheCaterpillarsAndEveryOtherTheStreak) {
  struct Case {
    const char* skin;
    bool turn;
  };
  // An empty skin and one without a game of its own both fall to the streak game, so an unknown
  // skin still gives a playable level.
  for (const Case& c : {Case{"turnBased", true}, Case{"", false}, Case{"autumn", false}}) {
    Market market;
    market.Record().model.skinId = c.skin;
    const auto game = market.manager->CreateGameManager();
    // Exactly one of the two casts must succeed. Checking both also catches a null game, for which
    // both would fail.
    EXPECT_EQ(std::dynamic_pointer_cast<SquirrelTurnGameManager>(game) != nullptr, c.turn) << c.skin;
    EXPECT_EQ(std::dynamic_pointer_cast<SquirrelStreakGameManager>(game) != nullptr, !c.turn) << c.skin;
    EXPECT_EQ(market.manager->GetBadgeTemplateName(), c.turn ? "SquirrelMarketBadgeTurnBased" : "SquirrelMarketBadge");
  }
}

TEST(SquirrelMarketFruit, CardsShowTheCurrentBoxsFruitAndInTheEndlessBoxTheSameFruitEachLevel) {
  Market market;
  market.view->FruitIconsOnCard = {"acorn", "nut", "apple", "pear"};
  market.Record().CurrentBox = 2;
  // In a configured box the fruit follows the box and not the card: box 2 gives index 1 for any of
  // these cards.
  for (int32_t card : {1, 17, 40}) EXPECT_EQ(market.manager->GetFruitIndexByCard(card), 1);
  market.Record().CurrentBox = 5;
  const int32_t first = market.manager->GetFruitIndexByCard(17);
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 4);
  // Seeds the global generator, notes its next number, seeds it again and asks for fruits in
  // between. If choosing a fruit drew from that generator, the number read afterwards would differ
  // and other random results of the level would shift.
  Platform::Random::InitState(5);
  const uint32_t expected = Platform::Random::Global().NextUInt();
  Platform::Random::InitState(5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(market.manager->GetFruitIndexByCard(17), first) << "the same card, the same fruit";
  EXPECT_EQ(Platform::Random::Global().NextUInt(), expected) << "the global generator is left alone";
  // A choice that gave one fruit to all cards would pass the checks above, so 40 cards must show
  // at least two kinds.
  std::set<int32_t> kinds;
  for (int32_t card = 1; card <= 40; ++card) kinds.insert(market.manager->GetFruitIndexByCard(card));
  EXPECT_GT(kinds.size(), 1u) << "the kinds spread over the cards";
}

TEST(SquirrelMarketLevels, NoLevelIsSkippedOutsideARun) {
  Market market;
  // The exceptions are configured, so the empty answers come from the run being off and not from
  // an empty list.
  market.config->LevelExceptions = {12, 40};
  EXPECT_TRUE(market.manager->GetExceptions(GameType::Regular).empty()) << "the run is not on";
  EXPECT_TRUE(market.manager->GetExceptions(GameType::PvP).empty());
}

}  // namespace
#ifdef TILLBROOK_DEV_TOOLS
// The developer page's fields are lenient: a text that is no whole number leaves its value, and
// each write is saved at once.
TEST(SquirrelMarketAdmin, FieldsSetTheRecordAndSaveAtOnce) {
  Market market;
  int saves = 0;
  auto counting = market.Record().OnUpdated.Subscribe([&](DataItem&) { ++saves; });
  SquirrelMarketEventTestModule page([&] { return market.manager.get(); });
  // Set before OnEnable, which fills the page's texts from the record.
  market.Record().CurrentBoxProgress = 4;
  page.OnEnable();
  EXPECT_EQ(page._boxNumber, "1");
  EXPECT_EQ(page._currentProgress, "4");
  struct Case {
    std::string current, pending;
    int32_t wantCurrent, wantPending;
  };
  // The cases share one record, so a refused text keeps the value of the case before: "x" leaves 7
  // and the empty text leaves 5. A negative number is a valid text but is raised to 0.
  const Case cases[] = {{"7", "3", 7, 3}, {"x", "5", 7, 5}, {"2", "", 2, 5}, {"-4", "9", 0, 9}};
  for (const Case& c : cases) {
    page._currentProgress = c.current;
    page._pendingProgress = c.pending;
    // Counted from here because the test's own changes and the earlier cases may have raised
    // saves. One apply writes three values yet must save once.
    const int before = saves;
    EXPECT_TRUE(page.OnApplyBoxProgress());
    EXPECT_EQ(market.Record().CurrentBoxProgress, c.wantCurrent) << c.current;
    EXPECT_EQ(market.Record().PendingBoxProgress, c.wantPending) << c.pending;
    EXPECT_EQ(market.Record().lastGamePoints, c.wantPending) << "the pending points fly as the last level's";
    EXPECT_EQ(saves, before + 1);
  }
  page._boxNumber = "3";
  EXPECT_TRUE(page.OnApplyBoxNumber());
  EXPECT_EQ(market.Record().CurrentBox, 3);
  EXPECT_EQ(market.Record().CurrentBoxProgress, 0);
  page._boxNumber = "two";
  // A bad box number makes the call return false, while the progress fields above return true even
  // when one text is refused.
  EXPECT_FALSE(page.OnApplyBoxNumber());
  EXPECT_EQ(market.Record().CurrentBox, 3);
  page._lbPoints = "120";
  EXPECT_TRUE(page.OnApplyLBPoints());
  EXPECT_EQ(market.Record().currentCollectedPoints, 120);
  // The same call switches the emulation on and off, and the text shows the state it has just
  // reached.
  EXPECT_TRUE(page.OnEmulateTimeIsOver());
  EXPECT_EQ(page._emulateText, "On");
  EXPECT_TRUE(market.manager->AdminIsEmulateTimeIsOver);
  EXPECT_TRUE(page.OnEmulateTimeIsOver());
  EXPECT_EQ(page._emulateText, "Off");
  EXPECT_FALSE(market.manager->AdminIsEmulateTimeIsOver);
}
#endif

}  // namespace Tillbrook::Game
