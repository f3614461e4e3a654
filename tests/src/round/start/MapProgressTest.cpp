// The map's level progress as the level start uses it: the next level file, the exception lists,
// the repeat once the levels run out, and the record of a hard level.
#include <gtest/gtest.h>

#include "StartTestSupport.h"
#include "game/balance/strategies/HardLevelsModeManager.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

// Numbers 2 and 3 are both excepted, so a request for 2 has to walk on twice and lands on 4, the
// last file StartWorld registers. A search that skipped a single number would stop at 3.
TEST(MapProgressTest, TheNextLevelSkipsExceptedNumbers) {
  StartWorld w;
  w.progress->levelExceptionsConfig()->regularLevelExceptions = {2, 3};
  auto model = w.progress->GetGameModel(2, 1).model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->localLevelId, 4);
  EXPECT_EQ(model->LevelFileName.value_or(""), "level_4");
  EXPECT_EQ(model->GameType, GameType::Regular);
}

TEST(MapProgressTest, HardLevelFilesAreKeptOutOfTheRegularLevels) {
  StartWorld w;
  auto config = std::make_shared<HardLevelsConfig>();
  config->LevelIds = {2};
  auto mode = std::make_shared<HardLevelsModeManager>([p = w.profile] { return p; });
  // The progress is handed over as a raw pointer, so w has to outlive mode; declaring mode after w
  // gives that order.
  mode->Init(config, w.progress.get());
  EXPECT_EQ(w.progress->GetGameModel(2, 1).model->localLevelId, 3);
  // A feature that is gone holds nothing back.
  mode.reset();
  EXPECT_EQ(w.progress->GetGameModel(2, 1).model->localLevelId, 2);
}

TEST(MapProgressTest, PlayRepeatsTheLastLevelWhenTheRepeatPointLiesBeyondTheFiles) {
  StartWorld w;
  // The world has four files, so level 5 has none of its own: the local number and the file fall
  // back to 4, while the global number stays 5.
  auto model = w.progress->GetGameModel(5, 4).model;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->localLevelId, 4);
  EXPECT_EQ(model->LevelFileName.value_or(""), "level_4");
  EXPECT_EQ(model->globalLevelId, 5);
}

TEST(MapProgressTest, LevelsAfterTheFirstPlayTheStandardStreakPurposes) {
  StartWorld w;
  // All four files hold the same text, so the step from one purpose to three comes from the
  // progress and not from the level file.
  const auto first = w.progress->GetGameModel(1, 0).model;
  ASSERT_EQ(first->LevelModel->purposes.size(), 1u);
  EXPECT_EQ(first->LevelModel->purposes[0]->steps, 4);
  const auto later = w.progress->GetGameModel(2, 1).model;
  // The size is asserted first because index 2 below would read past the end of a shorter list.
  ASSERT_EQ(later->LevelModel->purposes.size(), 3u);
  EXPECT_EQ(later->LevelModel->purposes[2]->steps, 6);
  EXPECT_EQ(later->LevelModel->purposes[2]->rewardType, GameRewardTypes::WildCard);
}

TEST(MapProgressTest, AMissingLevelFilePlaysAKnownLevelInstead) {
  StartWorld w;
  // No level_9 exists, so level_4 is played, yet the model keeps the requested local number 9.
  // Number 3 has a file and keeps its number too.
  auto hard = w.progress->GetHardGameModel(7, 9);
  ASSERT_TRUE(hard.ok()) << hard.error;
  EXPECT_EQ(hard.model->LevelFileName.value_or(""), "level_4");
  EXPECT_EQ(hard.model->localLevelId, 9);
  auto found = w.progress->GetHardGameModel(7, 3);
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found.model->GameType, GameType::Hard);
  EXPECT_EQ(found.model->localLevelId, 3);
}

}  // namespace
