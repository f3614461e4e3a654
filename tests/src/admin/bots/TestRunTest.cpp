// The level test run's records: the run's settings as stored, the throw-away test player and the
// balance module that reads it, and a run spread over steps that deals each round as for a player
// at the tested level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "admin/bots/LevelsTestRun.h"
#include "data/StoredJson.h"
#include "game/balance/strategies/RibbonStrategyConfig.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

// Reads the level from the source tree, so the test works whatever the working directory. A file
// that can't be opened leaves the text empty. EXPECT is used because ASSERT can't stand in a
// function that returns a value, so after a failed load the test goes on with whatever level came
// back.
BotLevel Shipped(const std::string& name, int32_t place) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  std::ostringstream s;
  s << in.rdbuf();
  const LevelLoadResult loaded = LevelLoader::Load(s.str(), name);
  EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
  return {name, loaded.level, place};
}

TEST(TestingLevelsConfig, StoredInItsFieldOrderAndReadBack) {
  TestingLevelsConfig config;
  config.testingOfBalance = true;
  config.pathToFolder = "levels/pack";
  config.targetIterations = 50;
  config.numberOfUsers = 3;
  config.CurrentMode = TestModeTypes::MultyWinTester;
  config.UseLuckyIndex = true;
  const Json stored = StoredJson::Encode(config);
  std::vector<std::string> keys;
  for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
  // Comparing vectors checks the order as well as the names, so moving a field in the record's
  // declaration of stored fields fails here even if every value still reads back.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"testingOfLevels", "testingOfBalance", "pathToFolder", "targetIterations", "numberOfUsers",
                                      "checkLockedCards", "pathToScreenShots", "CurrentMode", "UseLuckyIndex"}));
  // The mode is stored as its number, so renumbering the enum would change the meaning of records
  // already written.
  EXPECT_EQ(stored["CurrentMode"], 4);
  TestingLevelsConfig again;
  JsonReadReport report;
  ASSERT_TRUE(StoredJson::Decode(stored, again, report));
  EXPECT_EQ(again.pathToFolder, "levels/pack");
  EXPECT_EQ(again.CurrentMode, TestModeTypes::MultyWinTester);
  // Rounds per level are iterations times users: 50 * 3 = 150. A default config has a product of
  // 0, so it asks for no rounds.
  EXPECT_EQ(again.RoundsPerLevel(), 150);
  EXPECT_EQ(TestingLevelsConfig{}.RoundsPerLevel(), 0);
}

TEST(TestProfile, ARichNewcomerWhoseChangesGoNowhere) {
  TestProfile profile("bot_1");
  EXPECT_EQ(profile.Coins(), 20'000);
  EXPECT_EQ(profile.amountCompletedLevels, 0);
  EXPECT_EQ(profile.UserId(), "bot_1");
  EXPECT_STREQ(profile.ClassName(), "TestProfile");
  // Bound to no storage: nothing listens to its announcements, so nothing writes it.
  EXPECT_TRUE(profile.OnUpdated.Empty());
}

TEST(TestEconomicManager, TheBalanceReadsTheTestPlayerNotTheStoredCount) {
  auto profile = std::make_shared<TestProfile>("bot");
  profile->SetCompleteLevelsAmount(400);  // the record's own count is not the one the test reads
  profile->amountCompletedLevels = 11;
  // The manager is chosen by IsWinTestMode, and in each mode it must report 11, the test player's
  // field, not the 400 set just above.
  for (TestModeTypes mode :
       {TestModeTypes::Game, TestModeTypes::SingleWinTester, TestModeTypes::MultyWinTester, TestModeTypes::BalanceTester}) {
    std::shared_ptr<TestEconomicManager> economics =
        IsWinTestMode(mode) ? std::make_shared<TestWinGamesEconomicManager>(profile, nullptr, nullptr, nullptr, nullptr)
                            : std::make_shared<TestEconomicManager>(profile, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(economics->ClassName(), IsWinTestMode(mode) ? "TestWinGamesEconomicManager" : "TestEconomicManager");
    EXPECT_EQ(economics->GetAmountOfCompletedLevels(), 11);
    EXPECT_EQ(economics->GetProfile(), profile);
  }
  // The game's strategy draws the round's outcome from the test player's own bag.
  auto ribbon = std::make_shared<RibbonStrategyConfig>();
  // The box describes a bag of 2 + 1 = 3 outcomes.
  GameBalancersBox box;
  box[GameBalancers::VictoryWith1Or2Cards] = 2;
  box[GameBalancers::DefeatWith1Or2Cards] = 1;
  ribbon->BalancerBoxes = {box};
  TestEconomicManager economics(profile, nullptr, nullptr, nullptr, nullptr);
  economics.SetConfigs(nullptr, ribbon, nullptr);
  economics.Init();
  auto level = Shipped("level_5", 5).level;
  GameSessionModel session(GameType::Regular, level, nullptr, 12, 12, "level_5");
  economics.UpdateBalance(session, 100);
  // The draw is random, so either outcome passes. What is fixed is the bag: one of its three
  // outcomes is taken, which leaves the two checked below.
  EXPECT_TRUE(session.TypeOfBalancer == GameBalancers::VictoryWith1Or2Cards ||
              session.TypeOfBalancer == GameBalancers::DefeatWith1Or2Cards);
  EXPECT_EQ(profile->LastBalanceBag().size(), 2u) << "the drawn outcome left the test player's bag";
}

TEST(LevelsTestRun, PlaysUsersTimesIterationsRoundsAStepAtATime) {
  TestingLevelsConfig config;
  config.targetIterations = 3;
  config.numberOfUsers = 2;
  // One level with 2 users and 3 iterations gives the total of 6.
  LevelsTestRun run({Shipped("level_5", 5)}, config);
  EXPECT_EQ(run.total(), 6);
  // Step returns true while rounds remain. Four rounds are the first player's three and the second
  // player's first, hence one try below. Completed levels are the level's place less one: 5 - 1 =
  // 4.
  EXPECT_TRUE(run.Step(4));
  EXPECT_EQ(run.done(), 4);
  // The second player plays now, placed just before the tested level.
  ASSERT_TRUE(run.currentProfile());
  EXPECT_EQ(run.currentProfile()->UserId(), "test_user_2");
  EXPECT_EQ(run.currentProfile()->amountCompletedLevels, 4);
  EXPECT_EQ(run.currentProfile()->NumberOfTrying, 1);
  EXPECT_EQ(run.currentEconomics()->GetProfile(), run.currentProfile());
  // Asking for more than the two rounds left is allowed: the run stops at its total and returns
  // false.
  EXPECT_FALSE(run.Step(100));
  EXPECT_TRUE(run.finished());
  EXPECT_EQ(run.done(), 6);
  EXPECT_TRUE(run.error().empty());
  EXPECT_EQ(run.Results(0).size(), 6u);
  EXPECT_EQ(run.Calculate(0).totalCountOfTrying, 6);
  // A finished run has no current player, so the profile may be read only between steps of an
  // unfinished run.
  EXPECT_FALSE(run.currentProfile());
}

TEST(LevelsTestRun, TheSameSettingsGiveTheSameRounds) {
  TestingLevelsConfig config;
  config.targetIterations = 4;
  config.numberOfUsers = 1;
  LevelsTestRun a({Shipped("level_5", 5)}, config), b({Shipped("level_5", 5)}, config);
  // Both runs are built before the state is captured, so the comparison covers what the steps do
  // to the shared source, not the constructors.
  Platform::Random::InitState(99);
  const auto before = Platform::Random::Global().GetState();
  // One run goes a round at a time and the other in a single call: the results must not depend on
  // how the rounds are cut into steps.
  while (a.Step(1)) {}
  b.Step(100);
  const auto after = Platform::Random::Global().GetState();
  EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)))
      << "the rounds' seeds leave the shared random source as it was";
  EXPECT_EQ(a.Calculate(0).GetResultInRow(), b.Calculate(0).GetResultInRow());
}

TEST(LevelsTestRun, NoPlayersOrNoRoundsIsARunAlreadyOver) {
  // Either factor at zero empties the run, 0 * 5 as much as 2 * 0. Results for the level can still
  // be asked for and are empty.
  for (auto [users, iterations] : {std::pair{0, 5}, std::pair{2, 0}}) {
    TestingLevelsConfig config;
    config.numberOfUsers = users;
    config.targetIterations = iterations;
    LevelsTestRun run({Shipped("level_5", 5)}, config);
    EXPECT_TRUE(run.finished());
    EXPECT_FALSE(run.Step(1));
    EXPECT_EQ(run.Results(0).size(), 0u);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
