// The harvest in the game as it ships: on the map a new player's harvest is ready, a tap on its
// button books the coins once and flies them into the counter (drawn in an offscreen frame); after
// a restart the harvest grows (a countdown, an early tap only hints); with the clock moved on by
// the period it is ready again, and a clock set back and returned gains nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/harvest/HarvestSectors.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/OldMapSave.h"
#include "src/app/SentReports.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

using TillbrookTest::ClockGuard;

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

HarvestMapFeature* Harvest(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map ? dynamic_cast<HarvestMapFeature*>(map->harvest()) : nullptr;
}

// Taps the harvest button where it is drawn.
void TapHarvest(AssembledGame& game) {
  GUIRadevoHarvestButton* button = Harvest(game)->button();
  game.player().TapAt(GamePlayer::ScreenPointOf(*button->gameObject().GetComponent<Platform::RectTransform>()));
  game.player().Step(2);
}

TEST(AssembledHarvest, ThePlayerCollectsTheHarvestSeesTheCoinsFlyAndWaitsForTheNext) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  // The first round, won through the developer panel, ends on the map.
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));

  HarvestMapFeature* harvest = Harvest(game);
  ASSERT_NE(harvest, nullptr) << "the map has its harvest";
  GUIRadevoHarvestButton* button = harvest->button();
  ASSERT_NE(button, nullptr);
  // The glade carries its crops, grown as far as its stars reach.
  HarvestPlants* crops = harvest->SectorOf(1);
  ASSERT_NE(crops, nullptr);
  EXPECT_TRUE(crops->gameObject().activeInHierarchy());
  EXPECT_EQ(crops->Stored(), crops->Reached(crops->PercentOfDoneOfGlade()));
  EXPECT_TRUE(button->gameObject().activeInHierarchy());
  // A new player's harvest is ready at once.
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED);
  const auto profile = game.Profile();
  const int32_t before = profile->Coins();
  const int32_t pays = harvest->manager()->GetHarvestCoinsAmount();
  ASSERT_GT(pays, 0);
  RadevoLevelMapHUD* hud = game.player().Map()->hud();
  ASSERT_EQ(hud->coinsCounter.get()->shownCoins(), before);
  // Once the loading cover has gone, the button is the topmost thing under its own centre.
  const auto topmost = [&] {
    const auto at = GamePlayer::ScreenPointOf(*button->gameObject().GetComponent<Platform::RectTransform>());
    const auto hits = Platform::EventSystem::Current().RaycastUi(at);
    return !hits.empty() && hits.front().object == &button->gameObject();
  };
  ASSERT_TRUE(game.player().StepUntil(topmost, 60 * 5));

  TapHarvest(game);
  TapHarvest(game);  // a second tap while the coins fly pays nothing more
  EXPECT_EQ(profile->Coins(), before + pays) << "booked at once, once";
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
  ASSERT_TRUE(harvest->leftContainer()->IsPlaying()) << "the coin flies";
  EXPECT_EQ(hud->coinsCounter.get()->shownCoins(), before) << "the counter waits for the coin";
  {
    // The flying coin is drawn over the map.
    const Platform::Engine& engine = Platform::Engine::Current();
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    ASSERT_TRUE(renderer);
    game.player().Step(10);
    renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
    if (const char* out = std::getenv("TILLBROOK_HARVEST_PNG")) renderer->SavePng(out);
    int coinPixels = 0;
    for (auto* flying : harvest->leftContainer()->gameObject().GetComponentsInChildren<Platform::RectTransform>(false)) {
      if (&flying->gameObject() == &harvest->leftContainer()->gameObject()) continue;
      const Platform::Vector2 at = GamePlayer::ScreenPointOf(*flying);
      const Platform::Color c =
          renderer->PixelAt(static_cast<int>(std::lround(at.x)), engine.screenHeight() - 1 - static_cast<int>(std::lround(at.y)));
      coinPixels += c.r > 0.9f && c.g > 0.6f && c.b < 0.4f;
    }
    EXPECT_GT(coinPixels, 0) << "a gold coin on its way";
  }
  ASSERT_TRUE(game.player().StepUntil([&] { return !harvest->leftContainer()->IsPlaying(); }, 60 * 5));
  game.player().Step(30);
  EXPECT_EQ(hud->coinsCounter.get()->shownCoins(), profile->Coins()) << "the counter shows the collected coins";
  EXPECT_EQ(game.StoredProfile()["coins"], before + pays);
  const auto stored = game.StoredProfile()["Harvest"];
  const int64_t period = stored["growPeriod"];
  EXPECT_EQ(period, 14400);
  EXPECT_EQ(static_cast<int64_t>(stored["endTime"].get<double>() - stored["beginTime"].get<double>()), period);

  // The glade has six of its ten stars when the game comes back (as after more rounds won).
  {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    ASSERT_FALSE(data.empty());
    const auto glade = data.front()->CurrentLevelMap()->Glades.front();
    glade->SetStarsProgress(6);
  }

  // A restart a minute later (the game's clock moved, so that no test waits on the machine's): the
  // harvest grows; the button counts down, an early tap only hints.
  clock.clock->shiftSeconds = 60;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  harvest = Harvest(game);
  // The crops grow to the glade's stars (stage 3 of 6: the first three waves sprout), once.
  ASSERT_TRUE(game.player().StepUntil([&] { return harvest->GrowthShown(); }, 60 * 10));
  crops = harvest->SectorOf(1);
  ASSERT_NE(crops, nullptr);
  EXPECT_EQ(crops->Stored(), 3);
  EXPECT_EQ(crops->Clips(), std::vector<std::string>(15, "Progress0"));
  {
    const Platform::Engine& engine = Platform::Engine::Current();
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
    if (const char* out = std::getenv("TILLBROOK_HARVEST_CROPS_PNG")) renderer->SavePng(out);
    const auto* plant = crops->plantWaveAnimation_.front().Plants.front().get();
    const Platform::Vector2 at = GamePlayer::ScreenPointOf(*plant->gameObject().GetComponent<Platform::RectTransform>());
    const Platform::Color c =
        renderer->PixelAt(static_cast<int>(std::lround(at.x)), engine.screenHeight() - 1 - static_cast<int>(std::lround(at.y)));
    EXPECT_LT(c.g, 0.7f) << "a sprout, darker than the glade's green";
  }
  button = harvest->button();
  // A returning player is pointed at the play button first, under a veil that takes every other
  // tap; a tap on the veil puts the lesson away. What the start shows next is answered (the reward
  // of a mission's task finished last time).
  if (!game.player().StepUntil(topmost, 60 * 2)) TapHarvest(game);
  ASSERT_TRUE(game.AnswerDialogs());
  ASSERT_TRUE(game.player().StepUntil(topmost, 60 * 5));
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
  EXPECT_EQ(button->TimerText().substr(0, 4), "03:5");
  const int32_t after = game.Profile()->Coins();
  TapHarvest(game);
  EXPECT_TRUE(button->TooltipShown());
  EXPECT_EQ(game.Profile()->Coins(), after);

  // The clock set back a day: still growing, the time shown capped at the period.
  clock.clock->shiftSeconds = -86400;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  harvest = Harvest(game);
  EXPECT_EQ(harvest->manager()->GetTimeRemains(), period);
  EXPECT_EQ(harvest->button()->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
  EXPECT_EQ(harvest->button()->TimerText().substr(0, 4), "04:0");

  // The clock returned, a minute on: the time that was left less that minute, no less (a set-back
  // and return ripens nothing).
  clock.clock->shiftSeconds = 120;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  harvest = Harvest(game);
  const int64_t left = harvest->manager()->GetTimeRemains();
  EXPECT_GT(left, period - 600);
  EXPECT_LT(left, period - 60);
  EXPECT_EQ(harvest->button()->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);

  // The period has passed: ready again, and collected again.
  clock.clock->shiftSeconds = period + 60;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  harvest = Harvest(game);
  button = harvest->button();
  ASSERT_TRUE(game.AnswerDialogs());
  ASSERT_TRUE(game.player().StepUntil(topmost, 60 * 5));
  ASSERT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED);
  const int32_t again = harvest->manager()->GetHarvestCoinsAmount();
  TapHarvest(game);
  EXPECT_EQ(game.Profile()->Coins(), after + again);
  ASSERT_TRUE(game.player().StepUntil([&] { return !harvest->leftContainer()->IsPlaying(); }, 60 * 5));
  EXPECT_EQ(game.StoredProfile()["coins"], after + again);
}

// The animal on the first glade, in the game as it ships: drawn on the map, it hops by itself, and a
// tap where it stands reports "tapAnimal" and makes it hop at once when it idles.
TEST(AssembledHarvest, TheGladesAnimalIsDrawnHopsAndAnswersATap) {
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  IdleToActiveAnim* animal = Harvest(game)->AnimalOf(1);
  ASSERT_NE(animal, nullptr);
  ASSERT_TRUE(animal->gameObject().activeInHierarchy());
  // By itself: a hop within its start delay or the pause after its last hop, then idle again.
  ASSERT_TRUE(game.player().StepUntil([&] { return animal->Current() == "Active"; }, 60 * 8));
  ASSERT_TRUE(game.player().StepUntil([&] { return animal->Current() == "Idle"; }, 60 * 2));
  {
    const Platform::Engine& engine = Platform::Engine::Current();
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    ASSERT_TRUE(renderer);
    renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
    if (const char* out = std::getenv("TILLBROOK_ANIMAL_PNG")) renderer->SavePng(out);
    const Platform::Vector2 at = GamePlayer::ScreenPointOf(*animal->gameObject().GetComponent<Platform::RectTransform>());
    const Platform::Color c = renderer->PixelAt(static_cast<int>(std::lround(at.x)) - 10,
                                                engine.screenHeight() - 1 - static_cast<int>(std::lround(at.y)));
    EXPECT_TRUE(c.r > 0.9f && c.g > 0.9f && c.b > 0.85f) << "the white wool where the animal stands";
  }
  const auto tapsSent = [] { return TillbrookTest::SentCount("tapAnimal"); };
  const size_t before = tapsSent();
  game.player().TapAt(GamePlayer::ScreenPointOf(*animal->gameObject().GetComponent<Platform::RectTransform>()));
  game.player().Step(2);
  EXPECT_EQ(tapsSent(), before + 1);
  EXPECT_EQ(animal->Current(), "Active") << "a tap while it idles makes it hop";
}

// The barn's part of the stage its glade has reached is greyed by the glade's grey-out as far as the
// glade has not grown: all grey on a locked glade; in colour where the glade has filled past it.
TEST(AssembledHarvest, TheBarnIsGreyWhereItsGladeHasNotGrown) {
  struct Case {
    const char* name;
    bool oldSave;  // an old map's save: the barn's glade (the third) is the one filling, at 17 of 20
    bool grey;
  };
  for (const Case& c : {Case{"a locked glade", false, true}, Case{"a glade filled past the barn", true, false}}) {
    SCOPED_TRACE(c.name);
    AssembledGame game;
    ASSERT_TRUE(game.Start());
    if (c.oldSave) {
      TillbrookTest::WriteOldMapSave(*game.Profile());
      ASSERT_TRUE(game.Restart());
    } else {
      // A new player's first round comes first, the map after it.
      auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
      ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
      game.player().Round()->endGameManager()->TestEndGame(true, false);
      ASSERT_TRUE(game.PlayUntilMap());
    }
    ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
    game.player().Step(2);
    auto* barn = dynamic_cast<HarvestBuilding*>(Harvest(game)->Sector(3));
    ASSERT_NE(barn, nullptr) << "the third glade has the barn";
    // The old save's stars reach the glade as the map presents the exchange, and the barn grows.
    if (c.oldSave) {
      ASSERT_TRUE(game.AnswerStartDialogs());
    }
    Platform::SceneObject* part = nullptr;
    ASSERT_TRUE(game.player().StepUntil(
        [&] { return barn->Prepared() && (part = barn->Part(barn->Reached(barn->PercentOfDoneOfGlade()))) != nullptr; },
        60 * 20));
    if (c.oldSave) {
      EXPECT_GT(barn->Reached(barn->PercentOfDoneOfGlade()), 0);
    }
    ASSERT_NE(barn->desaturateOverlay_.get(), nullptr) << "the barn knows its glade's grey-out";
    EXPECT_EQ(barn->desaturateOverlay_.get()->DesaturatedTransContainer().get(), part) << "the part is handed to the grey-out";
    const auto images = part->GetComponentsInChildren<Platform::Image>(true);
    ASSERT_FALSE(images.empty());
    for (Platform::Image* image : images) {
      ASSERT_TRUE(image->hasGreyFill()) << image->gameObject().name();
      if (c.grey)
        EXPECT_LE(image->greyFill(), 0.0f) << image->gameObject().name() << " is grey throughout";
      else
        EXPECT_GE(image->greyFill(), 1.0f) << image->gameObject().name() << " is in colour";
    }
  }
}

#endif

}  // namespace
