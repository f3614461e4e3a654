// The map's level progress: the next level with its skips and the repeat, the tutorial swap, the
// booking of a round, stars into glades and glade completion, and the start-up repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/learning/LearningRules.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameResult.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"
#include "src/map/MapTestSupport.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::CatalogMap;
using MapTest::MapWorld;

// Magnet cards count as a mechanic that runs in this test binary, so a level may hold them.
const MechanicClasses::Registration kMagnetRuns(Mechanics::MAGNET_CARD);

// Reads a real level from the source tree, so the tests load what the game loads. A file that
// cannot be opened gives an empty string here and shows up only when the text is parsed or the
// level loaded.
std::string ShippedLevel() {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / "level_1.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Changes only the first card's type, so the level differs from the shipped one in nothing but the
// mechanic it holds. The ordered json keeps the keys in their file order.
std::string MagnetLevel() {
  auto level = nlohmann::ordered_json::parse(ShippedLevel());
  level["cards"][0]["cardType"] = static_cast<int32_t>(CARD_TYPE::MAGNET_CARD);
  return level.dump();
}

// Levels 1..12 as files "f_1".."f_12" (12 holds magnet cards), a tutorial pack with "tut_1",
// glades of 10 stars each on one map of three glades.
struct ProgressWorld {
  MapWorld map{{CatalogMap(1, {4, 4, 4})}};
  // Must stay declared before content, whose initializer takes it: members are built in
  // declaration order.
  std::shared_ptr<LevelsFactory> levels = std::make_shared<LevelsFactory>();
  std::shared_ptr<LevelContentManager> content = std::make_shared<LevelContentManager>(levels);
  std::shared_ptr<LearningRules> rules;
  std::shared_ptr<RadevoLevelProgressManager> progress;
  // Read through a lambda on each query, so a test can change it after the manager has been built.
  int32_t repeat = 9;

  // The level texts and packs are in place and content is initialised before Make builds the
  // manager on top of them. The lambdas here and in Make capture this, so a ProgressWorld must not
  // be copied or moved.
  ProgressWorld() {
    std::vector<std::string> files;
    for (int i = 1; i <= 12; ++i) {
      files.push_back("f_" + std::to_string(i));
      levels->AddAsset(files.back(), i == 12 ? MagnetLevel() : ShippedLevel());
    }
    // The tutorial file has the same text as the regular ones; tests tell them apart by file name.
    levels->AddAsset("tut_1", ShippedLevel());
    content->levelContentFactory()->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, files));
    content->levelContentFactory()->Add(LevelContentConfig::Of(LevelContentTypes::Tutorial, 1, {"tut_1"}));
    content->Init();
    rules = std::make_shared<LearningRules>([this] { return map.Profile(); });
    Make();
  }

  // Builds a new manager over the present records and runs its Init, which does the start-up
  // repair. The repair tests call it a second time to act out a restart.
  void Make() {
    LevelProgressServices s;
    // The profile, like the maps, is handed over as a query and not as a pointer, so the manager
    // sees the objects that exist at the time of the call.
    s.profile = [this] { return map.Profile(); };
    s.content = content;
    s.learningRules = rules;
    s.maps = [this] { return map.Maps(); };
    s.currentLevelMap = [this] { return map.Map(map.Profile()->CurrentMapId()); };
    // Every glade takes 10 stars; the star sums in the tests below rest on this.
    s.starsForGlade = [](int32_t) { return 10; };
    s.semiRewardsForGlade = [](int32_t) { return SemiRewards{}; };
    s.repeatLevel = [this] { return repeat; };
    progress = std::make_shared<RadevoLevelProgressManager>(std::move(s));
    progress->Init();
  }

  // Can be called after the manager exists: the links reach it through the shared content.
  void Links(Mechanics mechanic, int32_t level) {
    auto links = std::make_shared<TutorialMechanicLevelLinks>();
    links->mapLevelButtonIndexToFiles.Set(mechanic, level);
    content->levelContentFactory()->Add(links);
  }

  std::shared_ptr<UserGladeData> Glade(int32_t id) { return map.Map(1)->GetGladeById(id); }

  // Books a won regular round directly, without playing a table; the two null arguments show that
  // booking needs neither.
  void Win(int32_t stars) {
    GameSessionModel session(GameType::Regular, nullptr, nullptr);
    session.ResultType = GameResultTypes::VICTORY;
    session.PendingStars = stars;
    progress->AddProgress(session);
  }
};

// One step from the last level played to the next one, with the levels to be skipped.
struct NextCase {
  const char* name;
  std::vector<int32_t> exceptions;
  int32_t lastPlayed;
  int32_t expected;
};

class NextLevelTest : public testing::TestWithParam<NextCase> {};

// The first argument stays 4 in every case while the expected level follows lastPlayed, so the
// last level played is what decides.
TEST_P(NextLevelTest, LastPlayedToNextLocalLevel) {
  ProgressWorld w;
  w.map.Profile()->SetCompleteLevelsAmount(3);
  // The exceptions are changed on the manager's live config, after Init.
  w.progress->levelExceptionsConfig()->regularLevelExceptions = GetParam().exceptions;
  const auto built = w.progress->GetGameModel(4, GetParam().lastPlayed);
  ASSERT_TRUE(built.ok()) << built.error;
  EXPECT_EQ(built.model->localLevelId, GetParam().expected);
  EXPECT_EQ(built.model->LevelFileName.value_or(""), "f_" + std::to_string(GetParam().expected));
  // The query has to agree with the model that was built, or a dialog would announce another level
  // than the one that starts.
  EXPECT_EQ(w.progress->NextLocalLevel(GetParam().lastPlayed), GetParam().expected) << "the query the dialogs ask";
}

// After 5 come 6 and 7, both excepted, so 8 is next. After 12 there is no level 13 and play goes
// to the repeat point, 9. After 11 the excepted 12 is skipped first, and the search then runs off
// the end to the same 9.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         testing::Values(NextCase{"Plain", {}, 3, 4}, NextCase{"SkipsTwoExcepted", {6, 7}, 5, 8},
                                         NextCase{"PastTheLastRepeats", {}, 12, 9}, NextCase{"RepeatGoesOn", {}, 9, 10},
                                         NextCase{"SkipRunsPastTheEnd", {12}, 11, 9}),
                         [](const testing::TestParamInfo<NextCase>& i) { return std::string(i.param.name); });

TEST(LevelProgress, ARepeatPointBeyondTheContentRepeatsTheLastLevelNeverARandomOne) {
  ProgressWorld w;
  // The content ends at 12, so a repeat point of 275 has no file and the last level is used. A
  // value of 0 means none is set and falls back to the standard one.
  w.repeat = 275;
  EXPECT_EQ(w.progress->RepeatLevel(), 12);
  w.repeat = 0;
  EXPECT_EQ(w.progress->RepeatLevel(), 12) << "the standard 275 lies beyond twelve levels too";
}

TEST(LevelProgress, TheFirstLevelOfANewPlayerIsTheTutorialFileAndKeepsItsPurposes) {
  ProgressWorld w;
  const auto first = w.progress->GetGameModel(1, 0);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.model->LevelFileName.value_or(""), "tut_1");
  const auto purposes = first.model->LevelModel->purposes.size();
  // The win raises the count of completed levels from 0 to 1. The last level played passed in is
  // still 0, so that count alone switches level 1 from the tutorial file to the regular one.
  w.Win(2);
  const auto again = w.progress->GetGameModel(2, 0);
  EXPECT_EQ(again.model->LevelFileName.value_or(""), "f_1") << "once a level is won, level 1 is the regular file";
  ASSERT_EQ(again.model->LevelModel->purposes.size(), 3u);
  EXPECT_EQ(again.model->LevelModel->purposes[0]->steps, 4);
  EXPECT_GT(purposes, 0u);
}

// One setup of the links and the player's knowledge, with the file and mechanic the built level
// must report.
struct SwapCase {
  const char* name;
  int32_t tutorialLevel;  // 0: no links asset
  bool learned;
  const char* file;
  Mechanics mechanic;
};

class TutorialSwapTest : public testing::TestWithParam<SwapCase> {};

// Level 12 is the one level with a magnet card. Only the file may be swapped: the local level id
// stays 12, so the round still counts as level 12.
TEST_P(TutorialSwapTest, TheFirstMechanicsTutorialStandsInWhileItIsNotLearned) {
  const SwapCase& c = GetParam();
  ProgressWorld w;
  w.map.Profile()->SetCompleteLevelsAmount(11);
  if (c.tutorialLevel != 0) w.Links(Mechanics::MAGNET_CARD, c.tutorialLevel);
  // Knowledge is added after the manager was built; it shares the rules object and sees the
  // change.
  if (c.learned) w.rules->AddKnowledge(Knowledge::MAGNET_CARD_MECHANIC);
  const auto built = w.progress->GetGameModel(12, 11);
  ASSERT_TRUE(built.ok()) << built.error;
  EXPECT_EQ(built.model->localLevelId, 12);
  EXPECT_EQ(built.model->LevelFileName.value_or(""), c.file);
  EXPECT_EQ(built.model->ActiveTutorialMechanicType, c.mechanic);
}

// Reporting the mechanic and swapping the file are separate. An unlearned magnet card is reported
// even when no usable tutorial level exists, be it unlinked, -1 or 40, which lies beyond the
// twelve files. Once learned, the mechanic is reported as NONE and the level plays from its own
// file.
INSTANTIATE_TEST_SUITE_P(Swap, TutorialSwapTest,
                         testing::Values(SwapCase{"SwappedForItsTutorialLevel", 3, false, "f_3", Mechanics::MAGNET_CARD},
                                         SwapCase{"LearnedPlaysAsItIs", 3, true, "f_12", Mechanics::NONE},
                                         SwapCase{"NoTutorialLevelIsNoSwap", 0, false, "f_12", Mechanics::MAGNET_CARD},
                                         SwapCase{"ATutorialLevelBelowOneIsNoSwap", -1, false, "f_12", Mechanics::MAGNET_CARD},
                                         SwapCase{"AMissingTutorialFileKeepsTheLevel", 40, false, "f_12",
                                                  Mechanics::MAGNET_CARD}),
                         [](const testing::TestParamInfo<SwapCase>& i) { return std::string(i.param.name); });

TEST(LevelProgress, TheSwappedTutorialKeepsThePriceOfTheLevelItReplaces) {
  ProgressWorld w;
  w.Links(Mechanics::MAGNET_CARD, 3);
  w.map.Profile()->SetCompleteLevelsAmount(11);
  // Loads f_12 straight from the factory, past the swap, to have the replaced level's own price
  // for the comparison.
  const auto plain = w.levels->LoadLevel("f_12");
  ASSERT_TRUE(plain.ok());
  const auto built = w.progress->GetGameModel(12, 11);
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built.model->LevelModel->prices->priceOfLevel, plain.level->prices->priceOfLevel);
}

TEST(LevelProgress, AMissingLevelFilePlaysAKnownLevelAndSaysSo) {
  ProgressWorld w;
  // The pack names a file for level 13, but no asset of that name was added: the lookup succeeds
  // and the load fails. That is a different case from a level beyond the packs.
  w.content->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 13, {"gone_13"}));
  w.map.Profile()->SetCompleteLevelsAmount(12);
  const auto built = w.progress->GetGameModel(13, 12);
  ASSERT_TRUE(built.ok()) << built.error;
  // The player stays on level 13 although the content comes from level 9.
  EXPECT_EQ(built.model->localLevelId, 13);
  EXPECT_EQ(built.model->LevelFileName.value_or(""), "f_9") << "the repeat point's file, not a random one";
}

TEST(LevelProgress, AddProgressBooksWinsLossesAndDuels) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  GameSessionModel lost(GameType::Regular, nullptr, nullptr);
  lost.ResultType = GameResultTypes::DEFEAT;
  // The lost round carries stars on purpose: the result decides, and they must not be booked.
  lost.PendingStars = 3;
  // A defeat counts as played but not as completed.
  w.progress->AddProgress(lost);
  EXPECT_EQ(profile->PendingStars(), 0);
  EXPECT_EQ(profile->CompleteLevelsAmount(), 0);
  EXPECT_EQ(profile->PlayedLevelsAmount(), 1);
  EXPECT_EQ(w.progress->PlayedLevelsInCurrentSession(), 1);
  // A won duel pays its stars, yet leaves the count of completed map levels alone.
  GameSessionModel duel(GameType::PvP, nullptr, nullptr);
  duel.ResultType = GameResultTypes::VICTORY;
  duel.PendingStars = 2;
  w.progress->AddProgress(duel);
  EXPECT_EQ(profile->PendingStars(), 2);
  EXPECT_EQ(profile->CompleteLevelsAmount(), 0) << "a duel is not a map level";
  w.Win(3);
  w.Win(1);
  EXPECT_EQ(profile->PendingStars(), 1) << "pending stars are replaced, not added";
  EXPECT_EQ(profile->CompleteLevelsAmount(), 2);
  EXPECT_EQ(profile->NumberOfPlayedLevelsOnCurrentGlade(), 2);
  // One defeat, one duel and two wins make four rounds played; only the two regular wins count as
  // completed levels and towards the glade.
  EXPECT_EQ(profile->PlayedLevelsAmount(), 4);
}

TEST(LevelProgress, StarsSpillIntoTheNextGladeAndTheFullGladeCompletesOnTheMap) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  // Of the 5 pending stars, 2 fill glade 1 from 8 to 10 and the other 3 go into glade 2.
  w.Glade(1)->starsProgress = 8;
  profile->SetPendingStars(5);
  w.progress->ApplyPendingStars();
  EXPECT_EQ(w.Glade(1)->StarsProgress(), 10);
  EXPECT_EQ(w.Glade(2)->StarsProgress(), 3);
  EXPECT_TRUE(w.Glade(2)->NeedShowUnlock);
  EXPECT_EQ(profile->CurrentGladeId(), 1) << "the full glade stays current until the map completes it";
  EXPECT_EQ(profile->Stars(), 5);
  EXPECT_EQ(profile->PendingStars(), 0);
  // Completing is a separate step from applying the stars: it marks the full glade, unlocks the
  // next one and makes that the current glade. It returns the completed glade, or null when the
  // current one is not full, as glade 2 is with 3 of 10.
  const auto completed = w.progress->TryCompleteGlade();
  ASSERT_EQ(completed, w.Glade(1));
  EXPECT_TRUE(profile->HasGladeCompleted(1));
  EXPECT_TRUE(w.Glade(2)->IsUnlocked());
  EXPECT_EQ(profile->CurrentGladeId(), 2);
  EXPECT_EQ(w.progress->TryCompleteGlade(), nullptr) << "nothing more to complete";
}

TEST(LevelProgress, StarsFillingAWholeFurtherGladeMoveTheCurrentGladeOn) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  w.Glade(1)->starsProgress = 9;
  profile->SetPendingStars(13);  // 1 into glade 1, 10 fill glade 2, 2 spill into glade 3
  w.progress->ApplyPendingStars();
  // When a second glade fills in the same go, the first is completed at once. The current glade
  // stops at 2, the last full one, which still waits for TryCompleteGlade.
  EXPECT_TRUE(profile->HasGladeCompleted(1));
  EXPECT_EQ(profile->CurrentGladeId(), 2);
  EXPECT_EQ(w.Glade(3)->StarsProgress(), 2);
  ASSERT_EQ(w.progress->TryCompleteGlade(), w.Glade(2));
  EXPECT_EQ(profile->CurrentGladeId(), 3);
}

TEST(LevelProgress, StarsPastTheLastGladeWaitUntilTheMapClearsThem) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  // Three empty glades take 30 of the 35 stars; the remaining 5 stay pending and are not lost.
  profile->SetPendingStars(35);
  w.progress->ApplyPendingStars();
  EXPECT_EQ(profile->PendingStars(), 5);
  EXPECT_EQ(w.Glade(3)->StarsProgress(), 10);
}

TEST(LevelProgress, PendingStarsWithoutACurrentGladeAreDropped) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  // The map has only three glades, so 40 names none. With no glade to receive them, the stars are
  // cleared and do not reach the total either.
  profile->SetCurrentGladeId(40);
  profile->SetPendingStars(4);
  w.progress->ApplyPendingStars();
  EXPECT_EQ(profile->PendingStars(), 0);
  EXPECT_EQ(profile->Stars(), 0);
}

// Glades before the current one must end up complete, the current one keeps its progress, and
// those after it are closed and emptied. The three records are set to break each of these rules or
// to test that the rule spares them.
TEST(LevelProgress, TheStartUpRepairSetsGladesRightAroundTheCurrentOne) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  profile->SetCurrentGladeId(2);
  w.Glade(1)->SetStarsProgress(0);  // below the current glade with no stars
  w.Glade(2)->SetStarsProgress(6);  // the current glade keeps its stars
  w.Glade(3)->SetIsUnlocked(true);  // above the current glade and open
  w.Glade(3)->SetStarsProgress(4);
  // Load comes before Make, so that the repair in Init works on loaded records. From here on the
  // profile is asked for again instead of using the pointer taken earlier.
  w.map.Load();
  w.Make();
  EXPECT_TRUE(w.Glade(1)->IsComplete());
  EXPECT_EQ(w.Glade(1)->StarsProgress(), 10);
  EXPECT_TRUE(w.map.Profile()->HasGladeCompleted(1));
  EXPECT_EQ(w.Glade(2)->StarsProgress(), 6);
  EXPECT_TRUE(w.Glade(2)->IsUnlocked());
  EXPECT_FALSE(w.Glade(3)->IsUnlocked());
  EXPECT_EQ(w.Glade(3)->StarsProgress(), 0);
  EXPECT_EQ(w.Glade(3)->StarsToComplete(), 10) << "targets come from the glade balance";
}

TEST(LevelProgress, TheStartUpRepairMovesTheCurrentGladePastTheLastCompletedOne) {
  ProgressWorld w;
  const auto profile = w.map.Profile();
  w.Glade(1)->SetStarsProgress(10);
  // The profile lists glade 1 as completed but still has it as the current one, a state the repair
  // has to resolve by moving on to glade 2.
  profile->CompleteGlade(1);
  w.map.Load();
  w.Make();
  EXPECT_EQ(w.map.Profile()->CurrentGladeId(), 2);
}

// A current glade no map holds would make every glade before it complete, stars full and rewards
// marked applied that were never paid: it is refused by name for the glade the records give, and
// no glade record is rewritten from it.
TEST(LevelProgress, AStoredCurrentGladeOutsideTheMapIsRefusedAndRewritesNoGlade) {
  // 4 is the first id past the three glades, 99999 lies far beyond them, and 0 and -3 lie below
  // the first.
  for (const int32_t stored : {99999, 4, 0, -3}) {
    SCOPED_TRACE(stored);
    ProgressWorld w;
    // Sound records to recover from: glade 1 is complete and paid, glade 2 is open with 4 stars.
    // They point to glade 2 as the current one.
    w.Glade(1)->SetStarsProgress(10);
    w.Glade(1)->SetIsComplete(true);
    w.Glade(1)->SetIsUnlocked(true);
    w.Glade(1)->isRewardApplied = true;
    w.map.Profile()->CompleteGlade(1);
    w.Glade(2)->SetIsUnlocked(true);
    w.Glade(2)->SetStarsProgress(4);
    w.map.Profile()->SetCurrentGladeId(stored);
    w.map.Load();
    // Starts after Load and before Make, so it holds what the repair logs and not what the reader
    // said about a negative id.
    Platform::LogCapture log;
    w.Make();
    EXPECT_EQ(w.map.Profile()->CurrentGladeId(), 2);
    // The record's reader has already brought a negative id to 0 (and named it).
    const int32_t read = std::max(stored, 0);
    // For -3 the message therefore names 0; the other ids appear as stored.
    EXPECT_TRUE(log.Contains("The stored currentGladeId " + std::to_string(read) + " names no glade of the map"));
    EXPECT_TRUE(w.Glade(1)->IsComplete());
    EXPECT_EQ(w.Glade(2)->StarsProgress(), 4) << "the current glade keeps its stars";
    EXPECT_FALSE(w.Glade(2)->IsComplete());
    EXPECT_TRUE(w.Glade(2)->IsUnlocked());
    // Neither glade may look paid or completed, or the player would lose rewards that were never
    // given out.
    for (int32_t id : {2, 3}) {
      EXPECT_FALSE(w.Glade(id)->isRewardApplied) << id;
      EXPECT_FALSE(w.map.Profile()->HasGladeCompleted(id)) << id;
    }
    EXPECT_FALSE(w.Glade(3)->IsComplete());
    EXPECT_EQ(w.Glade(3)->StarsProgress(), 0);
  }
}

// With no service set at all, Init must still return, and later queries answer with null or a
// failed result instead of crashing.
TEST(LevelProgress, TheStartUpRepairCompletesWithoutAProfileOrMaps) {
  LevelProgressServices none;
  RadevoLevelProgressManager progress(std::move(none));
  progress.Init();
  EXPECT_EQ(progress.TryCompleteGlade(), nullptr);
  EXPECT_EQ(progress.GetCurrentGLade(), nullptr);
  EXPECT_FALSE(progress.GetGameModel(1, 0).ok());
}

}  // namespace
