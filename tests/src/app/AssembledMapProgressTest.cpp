// The map's progress in the game as it ships: glade by glade over the shipped map, the round's stars
// fill the current glade, the map completes it and opens the next, and all of it is read back after
// restarts over the same data folder; past the last level play goes on at the repeat point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "ui/looks/WidgetLooks.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

DataManager* MapProgressData() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front();
}

std::shared_ptr<UserGladeData> StoredGlade(int32_t id) {
  if (DataManager* data = MapProgressData())
    for (const auto& map : data->GetAllMapData())
      if (const auto glade = map ? map->GetGladeById(id) : nullptr) return glade;
  return nullptr;
}

int32_t ShippedGlades() {
  int32_t count = 0;
  if (DataManager* data = MapProgressData())
    for (const auto& map : data->GetAllMapData())
      if (map) count += static_cast<int32_t>(map->Glades.size());
  return count;
}

// Each glade in turn: the player stands one star short of filling it, at the glade's first level
// (standing in for the levels before, which the bot would need hundreds of rounds to play), wins
// that level and the map completes the glade and makes the next one current. Every third glade the
// game restarts and the records are read back.
TEST(AssembledMapProgress, EveryShippedGladeFillsCompletesAndOpensTheNextAcrossRestarts) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  const int32_t glades = ShippedGlades();
  ASSERT_GE(glades, 12) << "the shipped map has at least twelve glades";
  int32_t levelsWon = 0;
  for (int32_t g = 1; g <= glades; ++g) {
    SCOPED_TRACE("glade " + std::to_string(g));
    auto glade = StoredGlade(g);
    ASSERT_NE(glade, nullptr);
    ASSERT_EQ(game.Profile()->CurrentGladeId(), g);
    ASSERT_TRUE(glade->IsUnlocked()) << "the current glade is open";
    ASSERT_GT(glade->StarsToComplete(), 1) << "targets come from the glade balance";
    const int32_t first = glade->Steps.front()->Id;
    glade->SetStarsProgress(glade->StarsToComplete() - 1);
    game.Profile()->SetCompleteLevelsAmount(first - 1);
    game.Profile()->SetLastPlayedLevelIndex(first - 1);
    // Coins for the round's price at any glade.
    game.Profile()->SetCoins(1000000);

    std::shared_ptr<GameSessionModel> session;
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
    EXPECT_EQ(session->globalLevelId, first);
    EXPECT_EQ(session->localLevelId, first);
    EXPECT_EQ(session->LevelFileName.value_or(""), "level_" + std::to_string(first)) << "the glade's own level plays";
    ++levelsWon;
    if (g == 1) {
      // The first level opens the opening tutorial and, once left, has taught its first lesson.
      EXPECT_EQ(TillbrookTest::SentCount("tutorialStart"), 1u);
      const auto& got = game.Profile()->learningProgressData->HaveGotKnowledge();
      EXPECT_NE(std::find(got.begin(), got.end(), Knowledge::RADEVO_DROP_FIRST_CARD), got.end());
      EXPECT_EQ(game.Profile()->learningProgressData->HaveCompletedSteps(), std::vector<int32_t>{1});
    }

    EXPECT_TRUE(glade->IsComplete());
    EXPECT_TRUE(game.Profile()->HasGladeCompleted(g));
    EXPECT_EQ(glade->StarsProgress(), glade->StarsToComplete());
    EXPECT_EQ(game.Profile()->PendingStars(), 0);
    if (g < glades) {
      EXPECT_EQ(game.Profile()->CurrentGladeId(), g + 1) << "the next glade is current";
      EXPECT_TRUE(StoredGlade(g + 1)->IsUnlocked());
      EXPECT_EQ(game.player().Map()->ProgressText(),
                "Glade " + std::to_string(g + 1) + ": 0 / " + std::to_string(StoredGlade(g + 1)->StarsToComplete()) + " stars");
    } else {
      EXPECT_EQ(game.Profile()->CurrentGladeId(), g) << "past the last glade nothing opens";
    }

    if (g % 3 == 0 || g == glades) {
      ASSERT_TRUE(game.Restart());
      ASSERT_EQ(game.player().ActiveScene(), "RadevoLevelMap");
      for (int32_t done = 1; done <= g; ++done) {
        EXPECT_TRUE(game.Profile()->HasGladeCompleted(done)) << "glade " << done << " after a restart";
        EXPECT_TRUE(StoredGlade(done)->IsComplete());
        EXPECT_EQ(StoredGlade(done)->StarsProgress(), StoredGlade(done)->StarsToComplete());
      }
      EXPECT_EQ(game.Profile()->CurrentGladeId(), g < glades ? g + 1 : g);
      if (g < glades) {
        EXPECT_TRUE(StoredGlade(g + 1)->IsUnlocked());
        EXPECT_FALSE(StoredGlade(g + 1)->IsComplete());
      }
      const nlohmann::json stored = game.StoredProfile();
      EXPECT_EQ(stored["completedGlades"].size(), static_cast<size_t>(g));
      EXPECT_EQ(stored["currentGladeId"].get<int>(), g < glades ? g + 1 : g);
      EXPECT_EQ(stored["completeLevelsAmount"].get<int>(), StoredGlade(g)->Steps.front()->Id);
    }
  }
  EXPECT_EQ(levelsWon, glades);

  // Past the last shipped level the play goes on from the repeat point, never from a random level.
  const int32_t last = StoredGlade(glades)->Steps.back()->Id;
  game.Profile()->SetCompleteLevelsAmount(last);
  game.Profile()->SetLastPlayedLevelIndex(last);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_EQ(session->globalLevelId, last + 1);
  EXPECT_GT(session->localLevelId, 1);
  EXPECT_LT(session->localLevelId, last);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_" + std::to_string(session->localLevelId));
  const int32_t repeat = session->localLevelId;
  ASSERT_TRUE(game.Restart());
  session.reset();
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_EQ(session->globalLevelId, last + 2);
  EXPECT_EQ(session->localLevelId, repeat + 1) << "the repeated stretch runs on after a restart";
}

// The wild card's lesson in the shipped road: level 10 is its tutorial level, level 17 the first
// later level with a wild card. A player who reaches level 17 without the lesson plays the tutorial
// level in its place; once that round is left the lesson is kept (across a restart) and level 17
// plays as it is.
TEST(AssembledMapProgress, AnUnlearnedMechanicsLevelPlaysItsTutorialLevelFirst) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session)) << "the first game";
  ASSERT_EQ(session->globalLevelId, 1);
  game.Profile()->SetCompleteLevelsAmount(16);
  game.Profile()->SetLastPlayedLevelIndex(16);
  game.Profile()->SetCoins(1000000);
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_EQ(session->globalLevelId, 17);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_10") << "the tutorial level stands in";
  EXPECT_EQ(session->ActiveTutorialMechanicType, Mechanics::WILD_CARD);
  const auto& got = game.Profile()->learningProgressData->HaveGotKnowledge();
  EXPECT_NE(std::find(got.begin(), got.end(), Knowledge::WILD_CARD_MECHANIC), got.end()) << "the lesson is kept";

  ASSERT_TRUE(game.Restart());
  game.Profile()->SetCompleteLevelsAmount(16);
  game.Profile()->SetLastPlayedLevelIndex(16);
  session.reset();
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_EQ(session->globalLevelId, 17);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_17") << "learned: the level plays as it is";
  EXPECT_EQ(session->ActiveTutorialMechanicType, Mechanics::NONE);
}

// Glade 1 is completed by its stars while one of its levels is still to play: the map opens on glade
// 1, where the play button's level waits on its marked step, and not on the glade the completion
// unlocked; a restart opens it there too.
TEST(AssembledMapProgress, AGladeCompletedByItsStarsBeforeItsLastLevelOpensTheMapOnTheNextLevelsGlade) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto first = StoredGlade(1);
  ASSERT_NE(first, nullptr);
  std::vector<int32_t> levels;
  for (const auto& step : first->Steps) levels.push_back(step->Id);
  std::sort(levels.begin(), levels.end());
  ASSERT_GE(levels.size(), 3u) << "the first glade holds at least three levels";
  // The player wins the glade's first level (the new player's first round) and then stands one star
  // short of filling the glade.
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_EQ(session->globalLevelId, levels[0]);
  ASSERT_FALSE(first->IsComplete());
  first->SetStarsProgress(first->StarsToComplete() - 1);
  game.Profile()->SetCoins(1000000);
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_EQ(session->globalLevelId, levels[1]);
  ASSERT_TRUE(first->IsComplete()) << "the round's stars filled the glade";
  const int32_t next = game.Profile()->CompleteLevelsAmount() + 1;
  ASSERT_EQ(next, levels[2]) << "the next level is still the first glade's";

  auto opensOnTheNextLevel = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(game.AnswerStartDialogs());
    RadevoLevelMapScreen* screen = game.player().Map();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(game.player().StepUntil([&] { return screen->hud() && !screen->hud()->ButtonsLocked(); }, 60 * 20))
        << "the entry pass ends";
    ASSERT_EQ(game.Profile()->CurrentGladeId(), 2) << "the completed glade opened the next";
    RadevoLevelMap* map = screen->map();
    ASSERT_EQ(map->NextLevel(), next);
    Tillbrook::Game::Glade* holder = map->GladeOfLevel(next);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Id(), 1);
    EXPECT_FLOAT_EQ(map->GetRectTransform()->anchoredPosition().x, screen->mapMoveManager()->FocusTargetX(holder->GetBounds().x))
        << "the map shows the glade of the next level";
    EXPECT_TRUE(holder->IsVisible());
    ASSERT_TRUE(map->NextLevelMarker()->gameObject().activeSelf()) << "the next level's step is marked";
    EXPECT_EQ(map->NextLevelMarker()->anchoredPosition(), holder->GetBounds() + holder->StepMarker(next)->anchoredPosition());
    const auto* label = WidgetLooks::LabelOf(screen->playButton()->gameObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Play level " + std::to_string(next)) << "the play button names that level";
  };
  opensOnTheNextLevel("after the round");
  ASSERT_TRUE(game.Restart());
  opensOnTheNextLevel("after a restart");
}

#endif

}  // namespace
