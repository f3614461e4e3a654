// The booster badge of the map's HUD in the game as it ships. A prolong-session bonus found in a
// round (saved, as the round saves it) is granted on the next visit of the map: ten minutes of the
// booster, its badge appearing beside the play button and counting down. With a second period
// running, the badge shows the one that ends first; when that is over (the clock moved on) the other
// period's badge takes its place. Read back after restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "map/BoosterBadge.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::ClockGuard;

GameBoostersManager* Boosters() { return AppManager::GetInheritorsOf<GameBoostersManager>().front(); }

ActiveBoosterContainer* Container(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return hud ? hud->activeBoosterContainer.get() : nullptr;
}

GameBoosterBadgeView* BoosterBadgeBadge(AssembledGame& game) {
  ActiveBoosterContainer* c = Container(game);
  return c ? c->Badge() : nullptr;
}

bool MapAtRest(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked();
}

void BoosterBadgeDraw(Platform::Engine& engine, const std::string& name) {
  TillbrookTest::SaveFrame(engine, "booster_badge_" + name + ".png");
}

int64_t BoosterBadgePeriodLeft(BoosterType booster) {
  const GameBoosterProfile* p = Boosters()->TryGetBoosterProfile(booster);
  return p ? p->InfiniteTimestamp - TimeManager::NowInSeconds() : 0;
}

TEST(AssembledBoosterBadge, AFoundBonusArrivesAsABadgeThatCountsDownAndGivesWayToTheNextPeriod) {
  ClockGuard clock;
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 30));
  ASSERT_NE(Container(game), nullptr) << "the HUD has the badge's place";
  EXPECT_EQ(BoosterBadgeBadge(game), nullptr) << "no period runs: no badge";

  // The bonus was found in a round (as the round saves it); a wild-cards period of 20 minutes runs too.
  const auto record = game.Profile()->GameBoostersData;
  ASSERT_NE(record, nullptr);
  record->PendingProlongSessionReward = BoosterType::BoosterTornado;
  record->Notify();
  GameBoosterProfile wild;
  wild.BoosterType = BoosterType::BoosterWildCards;
  wild.InfiniteTimestamp = TimeManager::NowInSeconds() + 20 * 60;
  wild.ReachTimestamp = TimeManager::NowInSeconds();
  wild.IsSelected = true;
  Boosters()->AddBooster(wild, true);
  ASSERT_NE(BoosterBadgeBadge(game), nullptr);
  EXPECT_EQ(BoosterBadgeBadge(game)->data().Profile.BoosterType, BoosterType::BoosterWildCards)
      << "the running period shows at once";

  // The next visit of the map grants the bonus, and its badge appears.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  bool appeared = false, hiddenFirst = false;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        // The harvest's lesson may come first on this visit: the player gathers the harvest.
        if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
        GameBoosterBadgeView* b = BoosterBadgeBadge(game);
        if (b && b->data().Profile.BoosterType == BoosterType::BoosterTornado) {
          if (!b->gameObject().activeSelf()) hiddenFirst = true;
          if (b->PlayingClip() == GameBoosterBadgeView::APPEAR && b->transform().localScale().x < 0.9f) appeared = true;
        }
        return appeared && b && b->PlayingClip().empty();
      },
      60 * 60))
      << "the bonus's badge appeared";
  EXPECT_TRUE(hiddenFirst) << "the badge waits hidden for its step";
  EXPECT_FALSE(Boosters()->NeedToShowPendingProlongSessionReward()) << "the bonus is granted once";
  EXPECT_GT(BoosterBadgePeriodLeft(BoosterType::BoosterTornado), 9 * 60);
  EXPECT_LE(BoosterBadgePeriodLeft(BoosterType::BoosterTornado), 10 * 60) << "ten minutes of the tornado";
  GameBoosterBadgeView* badge = BoosterBadgeBadge(game);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->data().Profile.BoosterType, BoosterType::BoosterTornado) << "the period that ends first";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  const std::string shown = badge->timerText.get()->text();
  EXPECT_TRUE(shown.rfind("9m ", 0) == 0 || shown == "10m") << shown;
  BoosterBadgeDraw(game.engine(), "bonus");

  // It counts down with the clock.
  clock.clock->shiftSeconds = 125;
  game.player().Step(90);
  ASSERT_EQ(BoosterBadgeBadge(game), badge);
  EXPECT_TRUE(badge->timerText.get()->text().rfind("7m ", 0) == 0) << badge->timerText.get()->text();

  // Read back: the bonus is not granted again, the badge shows without appearing.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  EXPECT_FALSE(Boosters()->NeedToShowPendingProlongSessionReward());
  EXPECT_EQ(game.StoredProfile()["GameBoostersData"]["PendingProlongSessionReward"], static_cast<int>(BoosterType::None));
  ASSERT_TRUE(game.player().StepUntil([&] { return BoosterBadgeBadge(game) != nullptr; }, 60 * 60));
  EXPECT_EQ(BoosterBadgeBadge(game)->data().Profile.BoosterType, BoosterType::BoosterTornado);
  EXPECT_NE(BoosterBadgeBadge(game)->PlayingClip(), GameBoosterBadgeView::APPEAR);

  // The tornado's period over: its badge goes, and the wild cards' takes its place.
  clock.clock->shiftSeconds = 11 * 60;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        GameBoosterBadgeView* next = BoosterBadgeBadge(game);
        return next && next->data().Profile.BoosterType == BoosterType::BoosterWildCards;
      },
      60 * 10))
      << "the next period's badge";
  game.player().Step(30);
  EXPECT_EQ(Container(game)->gameObject().GetComponentsInChildren<GameBoosterBadgeView>(true).size(), 1u)
      << "one badge at a time";
  BoosterBadgeDraw(game.engine(), "next_period");
}

}  // namespace
