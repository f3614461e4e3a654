// The strategies that pick a round's predicted outcome, their configurations and the hard-level
// positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "StartTestSupport.h"
#include "data/UserProfileData.h"
#include "game/balance/strategies/BalanceDataBoxes.h"
#include "game/balance/strategies/HardLevelsModeManager.h"
#include "game/balance/strategies/HardRibbonBalancer.h"
#include "game/balance/strategies/RibbonBalancer.h"
#include "game/balance/strategies/TutorialBalancer.h"
#include "game/table/GameResult.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "resources/BaseConfigAsset.h"

namespace {

using namespace Tillbrook::Game;
using BalanceStrategies::RibbonBalancer;
using BalanceStrategies::TutorialBalancer;
using StartTest::Box;

// Checks that each round's predicted outcome is drawn from the right place and that the player's
// profile carries the state between rounds. The ribbon and hard-level tests draw outcomes from a
// bag saved in UserProfileData: a draw removes an entry, and an empty bag is filled again from the
// configured box. The balancers write their answer into a fresh session model, so the profile
// alone links one draw to the next. The remaining tests cover hard-level positions, lookups by
// glade, the extra-card boxes and the packaged JSON. Tests that draw at random seed the generator
// first, which keeps them repeatable.
std::shared_ptr<GameSessionModel> Record(GameType type = GameType::Regular) {
  auto level = std::make_shared<LevelModel>();
  return std::make_shared<GameSessionModel>(type, level, nullptr, 5, 5, "level_5");
}

// Each test gets a fresh profile, so its first draw starts with no saved bag unless the test sets
// one.
struct RibbonFixture : ::testing::Test {
  void SetUp() override { Platform::Random::InitState(11); }
  std::shared_ptr<RibbonStrategyConfig> Config(std::vector<GameBalancersBox> boxes) {
    auto c = std::make_shared<RibbonStrategyConfig>();
    c->BalancerBoxes = std::move(boxes);
    return c;
  }
  // Plays one round's draw. The model is new each time, so the returned outcome cannot be left
  // over from an earlier round, while the shared profile keeps the bag and its box id. The lock is
  // set on each call, so one given to a previous draw does not carry over.
  GameBalancers Draw(RibbonBalancer& ribbon, GamePredictionLock lock = GamePredictionLock::None) {
    auto model = Record();
    ribbon.SetPredictionLock(lock);
    ribbon.UpdateBalance(*model, WinRateConfig{}, profile);
    return model->TypeOfBalancer;
  }
  UserProfileData profile;
};

// The weights are entry counts, not odds: 3 + 2 + 1 makes a bag of six, so any six draws from a
// full bag give exactly those counts in some order. The inner loop must run as many times as the
// weights add up to.
TEST_F(RibbonFixture, EveryFillingFollowsTheBoxExactly) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::VictoryWith1Or2Cards, 3},
                                     {GameBalancers::DefeatWith1Or2Cards, 2},
                                     {GameBalancers::DefeatWith3OrMoreCards, 1}})}));
  for (int filling = 0; filling < 5; ++filling) {
    std::map<GameBalancers, int> counts;
    for (int i = 0; i < 6; ++i) ++counts[Draw(ribbon)];
    EXPECT_EQ(counts[GameBalancers::VictoryWith1Or2Cards], 3) << "filling " << filling;
    EXPECT_EQ(counts[GameBalancers::DefeatWith1Or2Cards], 2) << "filling " << filling;
    EXPECT_EQ(counts[GameBalancers::DefeatWith3OrMoreCards], 1) << "filling " << filling;
    // The sixth draw leaves the bag empty. The refill waits for the next draw, so an empty saved
    // bag is a normal state between rounds.
    EXPECT_TRUE(profile.LastBalanceBag().empty());
  }
  // The saved id is the zero-based index of the box, not the glade's number.
  EXPECT_EQ(profile.LastBalanceBagId(), 0);
}

// The first draw leaves 4 of 5 victories. Moving to glade 2 selects box index 1, so those four are
// dropped and the new bag of four defeats gives one and keeps three.
TEST_F(RibbonFixture, AnotherGladeBoxRefillsAtOnceAndGladesPastTheListUseTheLast) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::VictoryWith1Or2Cards, 5}}), Box({{GameBalancers::DefeatWith1Card, 4}})}));
  EXPECT_EQ(Draw(ribbon), GameBalancers::VictoryWith1Or2Cards);
  EXPECT_EQ(profile.LastBalanceBag().size(), 4u);
  profile.SetCurrentGladeId(2);
  EXPECT_EQ(Draw(ribbon), GameBalancers::DefeatWith1Card);
  EXPECT_EQ(profile.LastBalanceBag(), std::vector<GameBalancers>(3, GameBalancers::DefeatWith1Card));
  EXPECT_EQ(profile.LastBalanceBagId(), 1);
  profile.SetCurrentGladeId(9);  // beyond the boxes: the last box, no refill
  EXPECT_EQ(Draw(ribbon), GameBalancers::DefeatWith1Card);
  // Glade 9 resolves to index 1 again, which equals the saved id, so the draw goes on with the
  // same bag and 3 becomes 2. A refill would have left 3.
  EXPECT_EQ(profile.LastBalanceBag().size(), 2u);
}

// LockVictory forbids a victory. With no defeat in the saved bag, the balancer fills a new one
// from the box (two victories, one defeat) and takes the defeat.
TEST_F(RibbonFixture, VictoryLockDrawsADefeatFromANewFillingWhenTheBagHoldsOnlyVictories) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::VictoryWith1Or2Cards, 2}, {GameBalancers::DefeatWith5OrMoreCards, 1}})}));
  // The id must match the box of the current glade. Otherwise the bag would be replaced for that
  // reason, and the test would not reach the lock's own refill.
  profile.SetLastBalanceBagId(0);
  profile.SetLastBalanceBag({GameBalancers::VictoryWith1Or2Cards, GameBalancers::VictoryWith4OrMoreCards});
  EXPECT_EQ(Draw(ribbon, GamePredictionLock::LockVictory), GameBalancers::DefeatWith5OrMoreCards);
  // The box has no VictoryWith4OrMoreCards, so its absence here shows that the old bag was
  // discarded and not added to.
  EXPECT_EQ(profile.LastBalanceBag(), std::vector<GameBalancers>(2, GameBalancers::VictoryWith1Or2Cards));
}

// The lock gives way when even a full box has nothing it permits: the draw still happens, and one
// of the two victories remains. A round therefore gets an outcome in spite of the lock.
TEST_F(RibbonFixture, VictoryLockWithoutADefeatInTheBoxDrawsAnything) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::VictoryWith4OrMoreCards, 2}})}));
  EXPECT_EQ(Draw(ribbon, GamePredictionLock::LockVictory), GameBalancers::VictoryWith4OrMoreCards);
  EXPECT_EQ(profile.LastBalanceBag().size(), 1u);
}

TEST_F(RibbonFixture, DefeatLockDrawsAVictoryAndLeavesTheDefeats) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::DefeatWith1Or2Cards, 3}, {GameBalancers::VictoryWith4OrMoreCards, 1}})}));
  EXPECT_EQ(Draw(ribbon, GamePredictionLock::LockDefeat), GameBalancers::VictoryWith4OrMoreCards);
  EXPECT_EQ(profile.LastBalanceBag(), std::vector<GameBalancers>(3, GameBalancers::DefeatWith1Or2Cards));
  // Only defeats left: the lock empties the bag and draws the victory of a new filling.
  EXPECT_EQ(Draw(ribbon, GamePredictionLock::LockDefeat), GameBalancers::VictoryWith4OrMoreCards);
  // Three defeats and not six: the leftovers of the first filling were thrown away before the
  // second one was made.
  EXPECT_EQ(profile.LastBalanceBag(), std::vector<GameBalancers>(3, GameBalancers::DefeatWith1Or2Cards));
}

// VictoryWith0Cards can stand in a box but is not handed out; a draw of it turns into one of two
// close victories. With one entry in the box, each of the 400 draws needs a new filling.
TEST_F(RibbonFixture, AVictoryWithNoCardsLeftBecomesACloseVictoryEitherWay) {
  RibbonBalancer ribbon(Config({Box({{GameBalancers::VictoryWith0Cards, 1}})}));
  std::map<GameBalancers, int> counts;
  for (int i = 0; i < 400; ++i) ++counts[Draw(ribbon)];
  // count() is used here because operator[] would insert the missing key.
  EXPECT_EQ(counts.count(GameBalancers::VictoryWith0Cards), 0u);
  EXPECT_EQ(counts[GameBalancers::VictoryWith1Or2Cards] + counts[GameBalancers::VictoryWith3Or4Cards], 400);
  // An even split gives about 200 each, with a standard deviation of 10, so 150 leaves a wide
  // margin. The seed set in SetUp makes the result the same on every run.
  EXPECT_GT(counts[GameBalancers::VictoryWith1Or2Cards], 150);
  EXPECT_GT(counts[GameBalancers::VictoryWith3Or4Cards], 150);
}

TEST_F(RibbonFixture, AConfigurationWithoutBoxesGivesThePlainDealWithAnError) {
  Platform::LogCapture log;
  RibbonBalancer ribbon(Config({}));
  EXPECT_EQ(Draw(ribbon), GameBalancers::Default);
  EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u);
  EXPECT_TRUE(profile.LastBalanceBag().empty());
}

// Loading and being usable are separate answers: LoadFromJson returns true for all five cases, and
// a refused configuration shows itself by an emptied box list. Callers have to ask HasUsableBoxes.
TEST(RibbonStrategyConfigTest, ABoxWithNothingToDrawIsRefusedAtLoad) {
  Platform::LogCapture log;
  const struct {
    const char* json;
    bool usable;
  } cases[] = {
      {R"({"BalancerBoxes":[{"m_keys":[4,6],"m_values":[2,1]}]})", true},
      {R"({"BalancerBoxes":[{"m_keys":[4],"m_values":[1]},{"m_keys":[],"m_values":[]}]})", false},
      {R"({"BalancerBoxes":[{"m_keys":[4,6],"m_values":[0,0]}]})", false},
      {R"({"BalancerBoxes":[]})", false},
      {R"({"BalancerBoxes":[{"m_keys":[99],"m_values":[2]}]})", false},
  };
  for (const auto& c : cases) {
    RibbonStrategyConfig config;
    ASSERT_TRUE(config.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(c.json))) << c.json;
    EXPECT_EQ(config.HasUsableBoxes(), c.usable) << c.json;
    // Refusal is for the whole list. In the second case the first box is good, yet it goes too
    // because the box after it has nothing to draw.
    if (!c.usable) {
      EXPECT_TRUE(config.BalancerBoxes.empty()) << c.json;
    }
  }
  // One error at least for each of the four refused cases.
  EXPECT_GE(log.Count(Platform::LogLevel::Error), 4u);
}

// Each weight becomes the larger of itself and 1: 0 and -5 rise to 1, while 7 and 1 stay. The
// balancer changes the level model's weights in place, which is why the test reads them back
// through the same reference.
TEST(TutorialBalancerTest, RaisesTheHelpfulWeightsToOneAndKeepsHigherOnes) {
  auto model = Record();
  auto& w = *model->LevelModel->balance;
  w.FIELD_PROB_FIELD = 0;
  w.HAND_PROB_FIELD = -5;
  w.FIELD_PROB_RANDOM = 7;
  w.HAND_PROB_RANDOM = 1;
  // An outcome set beforehand, together with a lock below, shows that the tutorial replaces the
  // first with Default and pays no heed to the second.
  model->TypeOfBalancer = GameBalancers::DefeatWith1Card;
  UserProfileData profile;
  TutorialBalancer tutorial;
  tutorial.SetPredictionLock(GamePredictionLock::LockVictory);
  tutorial.UpdateBalance(*model, WinRateConfig{}, profile);
  EXPECT_EQ(model->TypeOfBalancer, GameBalancers::Default);
  EXPECT_EQ(w.FIELD_PROB_FIELD, 1);
  EXPECT_EQ(w.HAND_PROB_FIELD, 1);
  EXPECT_EQ(w.FIELD_PROB_RANDOM, 7);
  EXPECT_EQ(w.HAND_PROB_RANDOM, 1);
}

// With two tutorial outcomes and three in the bag, a filling made at hardLevelsPlayed 2 holds five
// entries, the tutorial ones first in their configured order. The five draws use it up exactly.
TEST(HardRibbonBalancerTest, PlaysTheTutorialOutcomesInOrderThenTheShuffledBag) {
  Platform::Random::InitState(3);
  auto config = std::make_shared<HardLevelsConfig>();
  config->TutorialBalancers = {GameBalancers::VictoryWith4OrMoreCards, GameBalancers::DefeatWith1Card};
  config->BagBalancers = {GameBalancers::DefeatWith1Or2Cards, GameBalancers::DefeatWith3OrMoreCards,
                          GameBalancers::VictoryWith1Or2Cards};
  HardRibbonBalancer hard(config);
  UserProfileData profile;
  profile.hardLevelsPlayed = 2;
  hard.SetPredictionLock(GamePredictionLock::LockDefeat);  // ignored
  std::vector<GameBalancers> played;
  for (int i = 0; i < 5; ++i) {
    auto model = Record(GameType::Hard);
    hard.UpdateBalance(*model, WinRateConfig{}, profile);
    played.push_back(model->TypeOfBalancer);
  }
  EXPECT_EQ(played[0], GameBalancers::VictoryWith4OrMoreCards);
  EXPECT_EQ(played[1], GameBalancers::DefeatWith1Card);
  // The order after the tutorial outcomes is random, so both sides are sorted and compared as sets
  // of entries.
  std::vector<GameBalancers> rest(played.begin() + 2, played.end());
  std::vector<GameBalancers> bag = config->BagBalancers;
  std::sort(rest.begin(), rest.end());
  std::sort(bag.begin(), bag.end());
  EXPECT_EQ(rest, bag);
  EXPECT_TRUE(profile.HardLevelsData->Bag.empty());
  // Past the tutorial outcomes a new filling is only the shuffled bag.
  profile.hardLevelsPlayed = 3;
  auto model = Record(GameType::Hard);
  hard.UpdateBalance(*model, WinRateConfig{}, profile);
  EXPECT_NE(std::find(bag.begin(), bag.end(), model->TypeOfBalancer), bag.end());
  // One of three is gone. Had the tutorial outcomes been put in again, four would remain.
  EXPECT_EQ(profile.HardLevelsData->Bag.size(), 2u);
}

TEST(HardRibbonBalancerTest, AnEmptyConfigurationGivesThePlainDeal) {
  Platform::LogCapture log;
  HardRibbonBalancer hard(std::make_shared<HardLevelsConfig>());
  UserProfileData profile;
  auto model = Record(GameType::Hard);
  hard.UpdateBalance(*model, WinRateConfig{}, profile);
  EXPECT_EQ(model->TypeOfBalancer, GameBalancers::Default);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

// The manager asks for the profile through a callback, so a test can change the saved positions
// before a question and read them after it.
struct HardPositions : ::testing::Test {
  void SetUp() override {
    auto config = std::make_shared<HardLevelsConfig>();
    config->StartPointsMode = {10, 20};
    config->StartPointModeGaps = {15, 5};
    config->LevelIds = {3};
    config->BagBalancers = {GameBalancers::DefeatWith1Card};
    mode = std::make_shared<HardLevelsModeManager>([this] { return profile; });
    mode->Init(config, nullptr);
  }
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<HardLevelsModeManager> mode;
};

// Past the last start point the gaps 15 and 5 take turns: 20 + 15 = 35, + 5 = 40, + 15 = 55, + 5 =
// 60, + 15 = 75. The questions are out of order on purpose: lower levels must still be answered
// correctly after higher ones have extended the saved positions.
TEST_F(HardPositions, StartPointsThenGapsUsedCyclically) {
  const std::pair<int, bool> expected[] = {{10, true},  {20, true},  {35, true},  {40, true}, {55, true}, {60, true},
                                           {11, false}, {21, false}, {36, false}, {1, false}, {75, true}, {76, false}};
  for (const auto& [level, hard] : expected) EXPECT_EQ(mode->IsStartPointMode(level), hard) << level;
}

TEST_F(HardPositions, TheFirstQuestionBeyondTheStartPointsGeneratesThePositions) {
  EXPECT_FALSE(mode->IsStartPointMode(36));
  const auto& positions = profile->HardLevelsData->HardLevels;
  // The list holds as many entries as the level asked about, plus six. The start points 10 and 20
  // are not stored in it, so it begins at 35.
  ASSERT_EQ(positions.size(), 36u + 6u);
  EXPECT_EQ(positions[0], 35);
  EXPECT_EQ(positions[1], 40);
  EXPECT_EQ(positions[2], 55);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

// Level 60 lies beyond the saved 40, so the list is made anew from there: 40 + 15 = 55, then 60.
// The old entries are replaced, not kept in front.
TEST_F(HardPositions, PassingTheLastPositionGeneratesFromItAgain) {
  profile->HardLevelsData->HardLevels = {35, 40};
  EXPECT_TRUE(mode->IsStartPointMode(60));
  const auto& positions = profile->HardLevelsData->HardLevels;
  EXPECT_EQ(positions.front(), 55);  // continues from 40
  EXPECT_EQ(positions.size(), 60u + 6u);
}

// A gap of 0 would give the same position again, so the configuration is refused. It still loads
// with true, but its start points are cleared, and level 10 is then not hard although the JSON
// lists it.
TEST(HardLevelsConfigTest, ARefusedConfigurationHasNoHardLevels) {
  Platform::LogCapture log;
  HardLevelsConfig config;
  ASSERT_TRUE(config.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(
      R"({"StartPointsMode":[10,20],"StartPointModeGaps":[15,0],"LevelIds":[3],"BagBalancers":[6]})")));
  EXPECT_TRUE(config.StartPointsMode.empty());
  auto mode = std::make_shared<HardLevelsModeManager>([] { return std::make_shared<UserProfileData>(); });
  mode->Init(std::make_shared<HardLevelsConfig>(config), nullptr);
  EXPECT_FALSE(mode->IsStartPointMode(10));
  EXPECT_EQ(config.GetLevelId(7), 3);
}

// Glade ids count from 1. Ids past the end use the last glade, and 0 or -5 use the first, so
// callers get a real entry as long as the list has one.
TEST(GladesBalanceConfigTest, EveryLookupClampsAGladePastTheListToTheLastGlade) {
  auto glades = StartTest::Glades(3);
  Platform::LogCapture log;
  EXPECT_EQ(glades->GetWinRateConfigByGlade(7).victoryWeight, 3);
  EXPECT_EQ(glades->GetLevelBackgroundIdByGlade(7), 13);
  EXPECT_EQ(glades->GetLevelBackgroundIdByGlade(0), 11);
  EXPECT_EQ(glades->GetStarsForGlade(9), 30);
  EXPECT_EQ(glades->GetSemiRewardsByGlade(4).targetPoints, 3);
  EXPECT_EQ(glades->GetPricesByGlade(-5).levelPrice, 1000);
  EXPECT_EQ(glades->GetWinRateConfigByGlade(2).victoryWeight, 2);
  EXPECT_GE(log.Count(Platform::LogLevel::Warning), 4u);
  // With no glade to clamp to, the lookups give zero values instead of reading from an empty list.
  GladesBalanceConfig empty;
  EXPECT_EQ(empty.GetStarsForGlade(1), 0);
  EXPECT_EQ(empty.GetWinRateConfigByGlade(1).victoryWeight, 0);
}

// Each threshold is inclusive: 10 stars are still index 0, and 11 are index 1. The result counts
// from 0, and past the last threshold it equals the number of glades (61 gives 3), so it is not
// always a valid index.
TEST(GladesBalanceConfigTest, GladeByStars) {
  auto glades = StartTest::Glades(3);  // overall stars 10, 30, 60
  EXPECT_EQ(glades->GetGladeIdByStars(0), 0);
  EXPECT_EQ(glades->GetGladeIdByStars(10), 0);
  EXPECT_EQ(glades->GetGladeIdByStars(11), 1);
  EXPECT_EQ(glades->GetGladeIdByStars(60), 2);
  EXPECT_EQ(glades->GetGladeIdByStars(61), 3);
}

// A box gives each of its flags once, so three pops from one true and two false yield exactly one
// victory whatever the order. The second pass shows that the emptied box is filled again from the
// base.
TEST(BalanceDataBoxesTest, EachFlagOnceThenAFullCopyAgain) {
  Platform::Random::InitState(5);
  auto record = std::make_shared<BalanceData>();
  int saves = 0;
  record->OnUpdated.Add([&saves](DataItem&) { ++saves; });
  BalanceDataBoxes boxes(record);
  const VictoryBox base{7, {true, false, false}};
  for (int round = 0; round < 2; ++round) {
    int victories = 0;
    for (int i = 0; i < 3; ++i) victories += boxes.PopFromExtraCardBox(base, false) ? 1 : 0;
    EXPECT_EQ(victories, 1);
    EXPECT_TRUE(record->ExtraCardBoxes.front().Box.empty());
  }
  // A box stays known while it is empty, and the bool keeps two separate sets: id 7 was used with
  // false, so it does not exist under true.
  EXPECT_TRUE(boxes.HasBox(7, false));
  EXPECT_FALSE(boxes.HasBox(7, true));
  EXPECT_GE(saves, 6);
  // A base without flags has nothing to give, and the pop answers false.
  EXPECT_FALSE(boxes.PopFromExtraCardBox(VictoryBox{8, {}}, true));
}

// A file that cannot be opened raises no error here; the parser then receives an empty text.
Corvanta::Core::ResourceManagement::Json PackagedConfig(const std::string& name) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/bundles/main/GameConfigs/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return Corvanta::Core::ResourceManagement::Json::parse(text.str());
}

// The capture is made before loading so that it sees the load's messages. Lookups outside the list
// log warnings too, so the loop must stay within 1 to Count() for the final check of none to hold.
TEST(PackagedBalanceConfigsTest, TheShippedConfigurationsLoadCleanAndServeEveryGlade) {
  Platform::LogCapture log;
  GladesBalanceConfig glades;
  ASSERT_TRUE(glades.LoadFromJson(PackagedConfig("GladesBalanceConfig")));
  ASSERT_GE(glades.Count(), 3);
  for (int32_t id = 1; id <= glades.Count(); ++id) {
    EXPECT_GT(glades.GetPricesByGlade(id).levelPrice, 0) << id;
    EXPECT_GT(glades.GetPricesByGlade(id).FirstExtraCardsStep(), 0) << id;
    EXPECT_GT(glades.GetStarsForGlade(id), 0) << id;
  }
  // GetGladeIdByStars needs rising thresholds; with two equal ones, no number of stars would lead
  // to the later glade.
  for (size_t i = 1; i < glades.Glades.size(); ++i) EXPECT_LT(glades.Glades[i - 1].OverallStars, glades.Glades[i].OverallStars);
  RibbonStrategyConfig ribbon;
  ASSERT_TRUE(ribbon.LoadFromJson(PackagedConfig("RibbonStrategyConfig")));
  EXPECT_TRUE(ribbon.HasUsableBoxes());
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning) + log.Count(Platform::LogLevel::Error), 0u);
}

}  // namespace
