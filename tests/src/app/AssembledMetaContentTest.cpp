// The meta-game's content and views in the game as it ships: the prolong-session bonus drawn from
// the shipped box and hidden in a round, a hard level met at its shipped place, the crop pictures the harvest flies read from the
// shipped crop bundle, a timed booster counting down in the level-start dialog, the tooltips of a locked glade and of a glade's
// half-way prize opened by a tap, and the round's star and streak reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/GameSessionModel.h"
#include "map/GladeViews.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestAnimations.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "resources/BaseResourceManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/mechanics/MechanicsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "ui/components/Tooltips.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::ClockGuard;

GameBoostersManager* MetaContentBoosters() { return AppManager::GetInheritorsOf<GameBoostersManager>().front(); }

void MetaContentDraw(Platform::Engine& engine, const std::string& name) {
  TillbrookTest::SaveFrame(engine, "meta_" + name + ".png");
}

bool MapAtRest(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked();
}

// The first round played to its end and the map at rest, its start dialogs answered.
void ToTheMap(AssembledGame& game) {
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 30));
}

LevelStartDialog* OpenLevelStart(AssembledGame& game) {
  for (int i = 0; i < 60 * 60; ++i) {
    if (auto* top = dynamic_cast<LevelStartDialog*>(game.player().TopDialog())) {
      if (top->IsStarted() && !top->IsAppearing()) return top;
      game.player().Step();
      continue;
    }
    game.player().PlayStep();
  }
  return nullptr;
}

TEST(AssembledMetaContent, AProlongSessionBonusIsDrawnFromTheShippedBoxAndHiddenInTheRound) {
  ClockGuard clock;
  AssembledGame game;
  ToTheMap(game);
  const auto profile = game.Profile();
  const auto record = profile->GameBoostersData;
  ASSERT_NE(record, nullptr);
  const std::vector<BoosterType> shipped = {BoosterType::BoosterTornado, BoosterType::BoosterWildCards,
                                            BoosterType::BoosterExtraCards};
  EXPECT_EQ(record->ProlongSessionBox, shipped) << "the box is filled from the shipped configuration";

  // A player the prolonged session is for: every booster tried, on the third glade, coins enough for
  // one round but not for two.
  record->SampleBoosters = shipped;
  record->Notify();
  profile->SetCurrentGladeId(3);
  profile->SetCoins(700);
  ASSERT_TRUE(game.PressPlay());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.Round() && player.RoundWaitsForPlayer(); }, 60 * 60));
  RadevoGameScreen* round = player.Round();
  EXPECT_NE(round->mechanicsManager()->GetMechanicsModel(Mechanics::REWARD_CARD), nullptr) << "the round hides the prize";
  ASSERT_EQ(record->ProlongSessionBox.size(), 2u) << "one booster drawn, without repetition";
  const auto& box = record->ProlongSessionBox;
  const auto drawn = std::find_if(shipped.begin(), shipped.end(),
                                  [&](BoosterType b) { return std::find(box.begin(), box.end(), b) == box.end(); });
  EXPECT_NE(drawn, shipped.end());
  const auto stored = game.StoredProfile()["GameBoostersData"]["ProlongSessionBox"];
  EXPECT_EQ(stored.size(), 2u) << "the drawn box is saved";
}

// The round the level-start dialog starts from the map, once it waits for the player; none when the
// dialog or the round did not come.
std::shared_ptr<GameSessionModel> StartFromTheMap(AssembledGame& game, std::string& header) {
  LevelStartDialog* dialog = OpenLevelStart(game);
  if (!dialog || !dialog->headerText_.get()) return nullptr;
  header = dialog->headerText_->text();
  GamePlayer& player = game.player();
  for (int i = 0; i < 60 * 60 && !(player.Round() && player.RoundWaitsForPlayer()); ++i) player.PlayStep();
  return player.Round() && player.RoundWaitsForPlayer() ? player.Round()->gameSessionModel() : nullptr;
}

// The shipped hard levels start at level 15 and replay one of the shipped hard layouts. The map was
// built while level 2 was next: the player who stands just before level 15 by the time the dialog
// opens meets the hard level, not a regular one in its place. The hard round takes the first of the
// shipped first outcomes, books its start and leaves the regular sequence where it was: after a
// restart level 16 plays the regular level after level 14.
TEST(AssembledMetaContent, AHardLevelIsMetAtItsShippedPlaceAndTheRegularLevelsGoOnAfterIt) {
  ClockGuard clock;
  AssembledGame game;
  ToTheMap(game);
  {
    const auto profile = game.Profile();
    profile->SetCompleteLevelsAmount(14);
    profile->SetLastPlayedLevelIndex(14);
    profile->SetCoins(1000000);
  }
  std::string header;
  auto session = StartFromTheMap(game, header);
  ASSERT_NE(session, nullptr);
  MetaContentDraw(game.engine(), "hard_level_round");
  EXPECT_EQ(header, "Hard level 15");
  EXPECT_EQ(session->GameType, GameType::Hard);
  EXPECT_EQ(session->globalLevelId, 15);
  EXPECT_FLOAT_EQ(session->rewardMultiplier, 1.5f);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_141") << "the first shipped hard layout";
  EXPECT_EQ(session->TypeOfBalancer, GameBalancers::VictoryWith1Or2Cards) << "the first of the first hard outcomes";
  EXPECT_EQ(game.StoredProfile()["hardLevelsPlayed"], 1) << "the start is saved";

  ASSERT_TRUE(game.player().Round()->endGameManager());
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(session->IsVictory());
  {
    const nlohmann::json stored = game.StoredProfile();
    EXPECT_EQ(stored["completeLevelsAmount"], 15);
    EXPECT_EQ(stored["lastPlayedLevelIndex"], 14) << "a hard layout is no step of the regular sequence";
    EXPECT_EQ(stored["hardLevelsPlayed"], 1);
    EXPECT_EQ(stored["HardLevelsData"]["Bag"].size(), 7u) << "two first outcomes and six bag outcomes, one taken";
  }

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->HardLevelsPlayed(), 1);
  ASSERT_TRUE(game.AnswerStartDialogs());
  session = StartFromTheMap(game, header);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(header.find("Hard"), std::string::npos) << header;
  EXPECT_EQ(session->GameType, GameType::Regular);
  EXPECT_EQ(session->globalLevelId, 16);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_15");
  EXPECT_FLOAT_EQ(session->rewardMultiplier, 1.0f);
  EXPECT_EQ(game.StoredProfile()["hardLevelsPlayed"], 1);
}

// The other way round: the map was built while hard level 15 was next; a player past it by the
// time the dialog opens plays the regular level next then, and the hard layouts stay out of the
// regular sequence (level 145's file is a hard layout, so the regular level after 144 is 146).
TEST(AssembledMetaContent, APlayerPastAHardLevelWhenTheDialogOpensPlaysTheRegularLevel) {
  ClockGuard clock;
  AssembledGame game;
  ToTheMap(game);
  game.Profile()->SetCompleteLevelsAmount(14);
  game.Profile()->SetLastPlayedLevelIndex(14);
  game.Profile()->SetCoins(1000000);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 30));
  game.Profile()->SetCompleteLevelsAmount(144);
  game.Profile()->SetLastPlayedLevelIndex(144);
  std::string header;
  const auto session = StartFromTheMap(game, header);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(header.find("Hard"), std::string::npos) << header;
  EXPECT_EQ(session->GameType, GameType::Regular);
  EXPECT_EQ(session->globalLevelId, 145);
  EXPECT_EQ(session->LevelFileName.value_or(""), "level_146");
  EXPECT_EQ(game.Profile()->HardLevelsPlayed(), 0);
}

TEST(AssembledMetaContent, TheHarvestFliesTheCropPicturesOfTheShippedCropBundle) {
  ClockGuard clock;
  AssembledGame game;
  ToTheMap(game);
  std::shared_ptr<CropsAssetFactory> crops;
  for (const auto& f : Corvanta::Core::ResourceManagement::BaseResourceManager::factories())
    if (auto c = std::dynamic_pointer_cast<CropsAssetFactory>(f)) crops = c;
  ASSERT_NE(crops, nullptr) << "the crop art has its factory";
  EXPECT_EQ(crops->Count(), 25u) << "the coin and 24 crops";
  ASSERT_TRUE(crops->GetParticle(0).has_value());
  EXPECT_NEAR(crops->GetParticle(0)->color.r, 0xFA / 255.0f, 1e-3) << "the coin is gold";
  EXPECT_FALSE(crops->GetParticle(25).has_value());
  EXPECT_TRUE(crops->GetProgressBarSprite(1).has_value()) << "the glades' crop icons";

  // The HUD's flights take their pictures from it.
  RadevoLevelMapHUD* hud = game.player().Map()->hud();
  ASSERT_NE(hud, nullptr);
  HarvestExtraFlyingRewardsContainer* left = nullptr;
  for (auto* c : hud->gameObject().GetComponentsInChildren<HarvestExtraFlyingRewardsContainer>(true))
    if (c->gameObject().name() == "LeftHarvestExtraContainer") left = c;
  ASSERT_NE(left, nullptr);
  left->SetLeftExtraHarvest({1, 2, 30}, 40);
  ASSERT_EQ(left->Sprites.size(), 2u) << "an id without a picture is skipped";
  EXPECT_NEAR(left->Sprites[0].color.r, 0xE6 / 255.0f, 1e-3);
  EXPECT_NEAR(left->Sprites[0].color.g, 0x4D / 255.0f, 1e-3);
  EXPECT_EQ(left->Sprites[1].shape, Platform::SpriteShape::TriangleDown);
}

TEST(AssembledMetaContent, ATimedBoosterCountsDownInTheLevelStartDialogEverySecond) {
  ClockGuard clock;
  AssembledGame game;
  game.SetLooksShown(true);
  ToTheMap(game);
  GameBoosterProfile tornado;
  tornado.BoosterType = BoosterType::BoosterTornado;
  tornado.InfiniteTimestamp = TimeManager::NowInSeconds() + 10 * 60;
  tornado.ReachTimestamp = TimeManager::NowInSeconds();
  tornado.IsSelected = true;
  MetaContentBoosters()->AddBooster(tornado, true);

  LevelStartDialog* dialog = OpenLevelStart(game);
  ASSERT_NE(dialog, nullptr);
  LevelStartBoosterView* view = dialog->BoosterView(BoosterType::BoosterTornado);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->timer.get());
  EXPECT_TRUE(view->timer->gameObject().activeInHierarchy()) << "the running period shows its time";
  EXPECT_TRUE(view->FollowsTheClock());
  const std::string first = view->timer->text();
  EXPECT_FALSE(first.empty());
  MetaContentDraw(game.engine(), "countdown");

  clock.clock->shiftSeconds = 3;
  game.player().Step(90);
  const std::string later = view->timer->text();
  EXPECT_NE(later, first) << "the time left changes with the clock";
  clock.clock->shiftSeconds = 64;
  game.player().Step(90);
  EXPECT_NE(view->timer->text(), later);

  // Another booster, without a period, shows no time and does not follow the clock.
  LevelStartBoosterView* wild = dialog->BoosterView(BoosterType::BoosterWildCards);
  ASSERT_NE(wild, nullptr);
  EXPECT_FALSE(wild->FollowsTheClock());
  EXPECT_FALSE(wild->timer.get() && wild->timer->gameObject().activeSelf());

  // The period over: the time goes and the view stops following the clock.
  clock.clock->shiftSeconds = 11 * 60;
  game.player().Step(120);
  EXPECT_FALSE(view->FollowsTheClock());
  EXPECT_FALSE(view->timer->gameObject().activeSelf());
}

TEST(AssembledMetaContent, ATapOnALockedGladeOrOnTheHalfWayPrizeOpensItsTooltipAndTheNextTapClosesIt) {
  ClockGuard clock;
  AssembledGame game;
  game.SetLooksShown(true);
  // The first round won by its one star: the glade is filled below half.
  ASSERT_TRUE(game.StartPastTheFirstRound());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 30));
  RadevoLevelMap* map = game.player().Map()->map();
  ASSERT_NE(map, nullptr);
  GamePlayer& player = game.player();

  // The glade being filled: its half-way prize is shown below half of the target.
  Glade* current = map->GladeById(game.Profile()->CurrentGladeId());
  ASSERT_NE(current, nullptr);
  GladeProgressState* plate = current->StateContainer()->progressState.get();
  ASSERT_NE(plate, nullptr);
  ASSERT_TRUE(plate->middlePrize_.get() && plate->middlePrize_->activeInHierarchy()) << "the glade has a half-way prize";
  Tooltip* prizeTip = plate->middleRewardsTooltip_.get();
  ASSERT_NE(prizeTip, nullptr);
  EXPECT_FALSE(prizeTip->gameObject().activeSelf()) << "closed until tapped";
  auto* prizeButton = plate->middlePrize_->GetComponent<Platform::Button>();
  ASSERT_NE(prizeButton, nullptr);
  prizeButton->onClick.Invoke();
  ASSERT_TRUE(player.StepUntil([&] { return prizeTip->IsShowing(); }, 60 * 2)) << "the prize's tooltip opens";
  EXPECT_EQ(prizeTip->text_->text(), "Half-way prize: 400 coins");
  MetaContentDraw(game.engine(), "prize_tooltip");
  player.Step(30);
  prizeButton->onClick.Invoke();
  ASSERT_TRUE(player.StepUntil([&] { return !prizeTip->gameObject().activeSelf(); }, 60 * 2)) << "the next tap closes it";

  // The next glade is locked: its lock's tooltip keeps its own text.
  Glade* next = map->GladeById(game.Profile()->CurrentGladeId() + 1);
  ASSERT_NE(next, nullptr);
  GladeLockState* lock = next->StateContainer()->lockState.get();
  ASSERT_NE(lock, nullptr);
  ASSERT_TRUE(lock->Shown());
  Tooltip* lockTip = lock->tooltip_.get();
  ASSERT_NE(lockTip, nullptr);
  const std::string own = lockTip->text_->text();
  EXPECT_EQ(own, "This glade opens when the glade before it is complete.");
  Platform::Button* lockButton = lock->button_.get();
  ASSERT_NE(lockButton, nullptr);
  lockButton->onClick.Invoke();
  ASSERT_TRUE(player.StepUntil([&] { return lockTip->IsShowing(); }, 60 * 2)) << "the lock's tooltip opens";
  EXPECT_EQ(lockTip->text_->text(), own);
  MetaContentDraw(game.engine(), "lock_tooltip");
  player.Step(30);
  lockButton->onClick.Invoke();
  ASSERT_TRUE(player.StepUntil([&] { return !lockTip->gameObject().activeSelf(); }, 60 * 2));
}

TEST(AssembledMetaContent, TheRoundReportsTheStarsItShowsAndWins) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  const bool won = game.Profile()->CompleteLevelsAmount() >= 1;
  EXPECT_EQ(TillbrookTest::SentCount("getStarsRadevo"), won ? 1u : 0u) << "once, when the won round's final scene completes";
  size_t shown = 0;
  int64_t last = -1;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "getStars") {
      ++shown;
      if (const auto* amount = e.Find("amount"))
        if (const auto* v = std::get_if<int64_t>(amount)) {
          EXPECT_NE(*v, last) << "only a change is reported";
          last = *v;
        }
    }
  if (won) {
    EXPECT_GE(shown, 1u) << "a won round has shown stars";
  }
}

}  // namespace
