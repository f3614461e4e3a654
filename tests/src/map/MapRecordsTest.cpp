// The map's records: linking after a load, bringing an older glade record up to date, the star
// arithmetic of a glade and the rules of a step's progress.
#include <gtest/gtest.h>

#include "MapTestSupport.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::CatalogMap;
using MapTest::MapWorld;

TEST(MapRecordLinking, GladesAndStepsFollowTheCatalogAndShareOneRecordPerId) {
  // Glades of 3 and 2 steps take levels 1 to 3 and 4 to 5, numbered straight through the map.
  // Level 4 is therefore the first step of the second glade, and 6 is the first number past the
  // end.
  MapWorld w({CatalogMap(1, {3, 2})});
  const auto map = w.Map(1);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Glades.size(), 2u);
  EXPECT_EQ(map->GetTotalLevels(), 5);
  EXPECT_EQ(map->GetFirstLevelNumber(), 1);
  EXPECT_EQ(map->Glades[1]->Steps.front()->Id, 4);
  // The map, the glade and the storage hold the same step object.
  EXPECT_EQ(map->GetLevelStepData(4), map->Glades[1]->Steps.front());
  // Compares the objects themselves, not their values: if linking made copies, progress set
  // through the map would not reach the record that storage saves.
  EXPECT_EQ(map->GetLevelStepData(4), w.levels->Items().find(4));
  EXPECT_EQ(map->GetGladeData(4), map->Glades[1]);
  EXPECT_EQ(map->GetLevelStepData(6), nullptr) << "a level that is not on the map";
  EXPECT_EQ(map->GetGladeData(6), nullptr);
}

TEST(MapRecordLinking, AFreshGladeIsWrittenAtOnceAFreshStepOnlyWhenItChanges) {
  MapWorld w({CatalogMap(1, {2})});
  EXPECT_TRUE(w.prefs->HasKey("UserGlades1")) << "linking fits and stores a new glade record";
  EXPECT_FALSE(w.prefs->HasKey("UserLevels1"));
  // Setting progress is what writes the level record; no separate save call is made before the
  // reload.
  w.Map(1)->GetLevelStepData(1)->SetProgress(2);
  EXPECT_TRUE(w.prefs->HasKey("UserLevels1"));
  w.Load();
  EXPECT_EQ(w.Map(1)->GetLevelStepData(1)->Progress(), 2) << "read back after a restart";
}

TEST(MapRecordLinking, AnOlderCompleteGladeHandsItsCompletionToTheProfileOnce) {
  MapWorld w({CatalogMap(1, {2, 2})});
  // An older save: the glade says complete itself and has never been fitted.
  w.prefs->SetString("UserGlades2", R"({"Id":2,"version":"","starsProgress":15,"isComplete":true,"fitted":false})");
  // Both records are written after the world is built, because its first load already stores
  // fitted glade records under these keys. The second Load then reads the older form.
  w.prefs->SetString("UserGlades1", R"({"Id":1,"version":"","starsProgress":3,"isComplete":false,"fitted":false})");
  w.Load();
  EXPECT_TRUE(w.Profile()->HasGladeCompleted(2));
  EXPECT_FALSE(w.Profile()->HasGladeCompleted(1));
  EXPECT_TRUE(w.Map(1)->Glades[1]->IsComplete());
  EXPECT_TRUE(w.Map(1)->Glades[1]->fitted);
  EXPECT_EQ(w.Map(1)->Glades[1]->StarsProgress(), 15) << "the upgrade keeps the stars";
  // From then on the profile is the authority: removing the id makes the glade incomplete.
  w.Profile()->RemoveCompletedGlade(2);
  // The record is marked fitted by now, so this load does not hand its completion over again.
  // Without that mark the removed id would come straight back.
  w.Load();
  EXPECT_FALSE(w.Map(1)->Glades[1]->IsComplete());
}

// The first three numbers set up the glade and the stars given; the rest are expected results. The
// difference to show is the shown stars divided by the target: 2 of 10 gives 0.2.
struct StarsCase {
  const char* name;
  int32_t progress, target, stars;
  int32_t endProgress, remains, shown;
  double diff;
};

class AddStarsTest : public testing::TestWithParam<StarsCase> {};

TEST_P(AddStarsTest, AddsUpToTheTargetAndGivesBackTheRest) {
  const StarsCase& c = GetParam();
  MapWorld w({CatalogMap(1, {1})});
  const auto glade = w.Map(1)->Glades[0];
  // The fields are set directly, which by itself saves nothing, so the value read after the reload
  // at the end must have been written by AddStars.
  glade->starsProgress = c.progress;
  glade->starsToComplete = c.target;
  // Has to be asked before AddStars changes the progress, or it would no longer be a look-ahead.
  const bool fullBefore = glade->IsFullAfterFilling(c.stars);
  // No case expects -1, so a call that failed to write the remainder would be noticed.
  int32_t remains = -1;
  glade->AddStars(c.stars, remains);
  EXPECT_EQ(glade->StarsProgress(), c.endProgress);
  EXPECT_EQ(remains, c.remains);
  EXPECT_EQ(glade->ProgressStarsToShow, c.shown);
  EXPECT_DOUBLE_EQ(glade->ProgressDiffToShow, c.diff);
  EXPECT_EQ(fullBefore, glade->CheckGladeComplete()) << "the look-ahead agrees with the result";
  w.Load();
  EXPECT_EQ(w.Map(1)->Glades[0]->StarsProgress(), c.endProgress) << "AddStars saves the record";
}

// With 8 of 10 and 5 more, 2 fit and 3 come back. When the target has dropped to 10 below a
// progress of 12, progress is cut to 10: 2 stars return with the 3 given, making 5, and the shown
// change is -2. A negative gift changes nothing.
INSTANTIATE_TEST_SUITE_P(Stars, AddStarsTest,
                         testing::Values(StarsCase{"MoreThanFits", 8, 10, 5, 10, 3, 2, 0.2},
                                         StarsCase{"AllFit", 2, 10, 5, 7, 0, 5, 0.5},
                                         StarsCase{"Negative", 4, 10, -3, 4, 0, 0, 0.0},
                                         StarsCase{"ExactlyFull", 7, 10, 3, 10, 0, 3, 0.3},
                                         StarsCase{"TargetLoweredBelowProgress", 12, 10, 3, 10, 5, -2, -0.2}),
                         [](const testing::TestParamInfo<StarsCase>& i) { return std::string(i.param.name); });

TEST(GladeRecord, ALoweredTargetCountsAsFullForAnyPendingCount) {
  MapWorld w({CatalogMap(1, {1})});
  const auto glade = w.Map(1)->Glades[0];
  glade->starsProgress = 12;
  glade->starsToComplete = 10;
  EXPECT_TRUE(glade->IsFullAfterFilling(0));
  // A negative count is not subtracted: 12 - 4 = 8 would fall short of 10, yet the glade still
  // counts as full.
  EXPECT_TRUE(glade->IsFullAfterFilling(-4));
}

TEST(GladeRecord, TheMiddleRewardIsDueOnceItsStarsAreThereAndUntilShown) {
  MapWorld w({CatalogMap(1, {1})});
  const auto glade = w.Map(1)->Glades[0];
  glade->starsToComplete = 10;
  // The 5 is the number of stars at which the reward falls due, and the limit is inclusive: 4 is
  // too few, 5 is enough.
  glade->SetMiddleProgressRewards({{{RewardTypes::coins, 100, ""}}, 5});
  glade->starsProgress = 4;
  EXPECT_FALSE(glade->CheckMiddleRewardShow());
  glade->starsProgress = 5;
  EXPECT_TRUE(glade->CheckMiddleRewardShow());
  glade->SetMiddleProgressRewardsShown(true);
  EXPECT_FALSE(glade->CheckMiddleRewardShow());
  glade->SetMiddleProgressRewards({{}, 1});
  // The shown mark is cleared and 5 stars exceed the new limit of 1, so the empty reward list is
  // the only reason left for the answer to be false.
  glade->SetMiddleProgressRewardsShown(false);
  EXPECT_FALSE(glade->CheckMiddleRewardShow()) << "no reward, nothing due";
}

TEST(GladeRecord, LastCompletedStepAndTheUnlockedStep) {
  MapWorld w({CatalogMap(1, {20, 10})});
  const auto first = w.Map(1)->Glades[0];
  const auto second = w.Map(1)->Glades[1];  // levels 21 to 30
  // With nothing completed, a glade answers with the level just before its own first one: 20 for
  // the glade starting at 21, and 0 for the first.
  EXPECT_EQ(second->GetLastCompletedStepIndex(), 20);
  EXPECT_EQ(first->GetLastCompletedStepIndex(), 0);
  EXPECT_EQ(second->GetUnlockedStep(), nullptr);
  // Level 21 gets 3 stars, 22 gets 1 and 23 gets 0. One star is enough to count as completed, so
  // 22 is the last completed, while 23 is open but not yet passed.
  second->Steps[0]->SetProgress(3);
  second->Steps[1]->SetProgress(1);
  second->Steps[2]->SetProgress(0);
  EXPECT_EQ(second->GetLastCompletedStepIndex(), 22);
  EXPECT_EQ(second->GetUnlockedStep(), second->Steps[2]);
}

TEST(StepRecord, ProgressOnlyRisesWithinItsRangeAndDropGoesBackToLocked) {
  MapWorld w({CatalogMap(1, {1})});
  const auto step = w.Map(1)->GetLevelStepData(1);
  EXPECT_EQ(step->GetState(), StepButtonState::Locked);
  // Zero is not the same as locked: it opens the step without any star.
  step->SetProgress(0);
  EXPECT_EQ(step->GetState(), StepButtonState::Ready);
  step->SetProgress(3);
  step->SetProgress(2);
  EXPECT_EQ(step->Progress(), 3) << "a lower value is ignored";
  step->SetProgress(-1);
  step->SetProgress(4);
  EXPECT_EQ(step->Progress(), 3) << "values outside 0..3 are ignored";
  EXPECT_EQ(step->GetState(), StepButtonState::Complete);
  // Drop is needed for the way back, because SetProgress ignores lower values.
  step->Drop();
  EXPECT_EQ(step->Progress(), LevelStepData::Locked);
  w.Load();
  EXPECT_EQ(w.Map(1)->GetLevelStepData(1)->Progress(), LevelStepData::Locked) << "Drop saves";
}

}  // namespace
