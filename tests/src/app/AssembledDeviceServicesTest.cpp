// The device's services in the game as it ships: the local notifications that the harvest asks
// for, read back from the device scheduler's file in the player's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "app/NotificationWiring.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/render/TextLabel.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/Consent.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using Platform::Notifications::ScheduledNotification;
using TillbrookTest::AssembledGame;

Corvanta::Privacy::GDPRManager* Consent() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Privacy::GDPRManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

// A first start in the window: the consent prompt is drawn over the loading screen and holds the
// start-up; the player's tap on "Ok" lets the game go on to its first round, and the next start asks
// nothing.
TEST(AssembledDeviceServices, AFirstStartAsksForConsentBeforeTheGameAndKeepsTheAnswer) {
  AssembledGame game;
  game.SetWindowed(true);
  game.SetConsentAnswer("");
  ASSERT_TRUE(game.Launch()) << game.windowProblem();
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  game.player().Step(120);
  ASSERT_NE(Consent(), nullptr);
  auto* alert = dynamic_cast<Platform::Services::WindowAlert*>(Consent()->alert());
  ASSERT_NE(alert, nullptr) << "in the window the prompt is drawn";
  ASSERT_TRUE(alert->IsShowing());
  EXPECT_FALSE(Consent()->HasAgreed());
  EXPECT_FALSE(game.player().Round()) << "nothing goes on behind the prompt";
  std::vector<std::string> texts;
  for (auto* label : alert->root()->GetComponentsInChildren<Platform::TextLabel>(false)) texts.push_back(label->text());
  EXPECT_EQ(texts.at(0), "IMPORTANT NOTICE");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ok"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Privacy Policy"), texts.end());
  game.SaveWindow("consent_prompt.png");

  game.player().TapAt(GamePlayer::ScreenPointOf(*alert->positiveButton()->GetComponent<Platform::RectTransform>()));
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60)) << "agreed, the game goes on to the first round";
  EXPECT_TRUE(Consent()->HasAgreed());
  EXPECT_EQ(Preferences::GetInt(Corvanta::Privacy::GDPRManager::PRIVACY_POLICY), 1);

  ASSERT_TRUE(game.Restart()) << "the next start asks nothing and completes";
  EXPECT_FALSE(Consent()->alert()->IsShowing());
  EXPECT_TRUE(Consent()->HasAgreed());
}

// Without a window and told to hold, the start-up waits on the loading screen.
TEST(AssembledDeviceServices, AnUnansweredPromptHoldsTheStartUp) {
  AssembledGame game;
  game.SetConsentAnswer("hold");
  ASSERT_TRUE(game.Launch());
  game.player().Step(600);
  ASSERT_NE(Consent(), nullptr);
  EXPECT_FALSE(Consent()->IsInitialized());
  EXPECT_FALSE(game.player().Round());
  EXPECT_FALSE(game.player().Map());
}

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

// The notification on the device with that title, as the device keeps it.
std::optional<ScheduledNotification> OnDevice(const AssembledGame& game, const std::string& title) {
  const Platform::Notifications::NotificationScheduler device(NotificationSchedulerFile(game.dataDir()));
  for (const auto& n : device.List())
    if (n.title == title) return n;
  return std::nullopt;
}

// Taps the harvest button until it is collected (a lesson veil may take the first tap).
bool Collect(AssembledGame& game) {
  HarvestMapFeature* harvest = Harvest(game);
  const int32_t before = game.Profile()->Coins();
  return game.player().StepUntil(
      [&] {
        if (game.Profile()->Coins() > before) return true;
        GUIRadevoHarvestButton* button = harvest->button();
        game.player().TapAt(GamePlayer::ScreenPointOf(*button->gameObject().GetComponent<Platform::RectTransform>()));
        game.player().Step(10);
        return game.Profile()->Coins() > before;
      },
      60 * 10);
}

TEST(AssembledDeviceServices, TheHarvestSchedulesItsReminderForWhenItIsRipeAndCollectingCancelsTheWaitingOne) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(OnDevice(game, "Your daily bonus is waiting")) << "the start schedules the daily bonus";
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  ASSERT_FALSE(OnDevice(game, "The harvest is ready"));

  // Collecting the first harvest starts the next one growing: its reminder is due when it is ripe.
  ASSERT_TRUE(Collect(game));
  const int64_t period = game.StoredProfile()["Harvest"]["growPeriod"];
  const auto ripe = OnDevice(game, "The harvest is ready");
  ASSERT_TRUE(ripe);
  EXPECT_EQ(ripe->text, "Your fields are ripe: come and gather your coins!");
  EXPECT_NEAR(static_cast<double>(ripe->fireTimeMs - TimeManager::Now()) / 1000.0, static_cast<double>(period), 30.0);

  // Ripe on a later start, not yet gathered: the waiting reminder is on the device too.
  clock.clock->shiftSeconds = period + 60;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  ASSERT_TRUE(game.player().StepUntil([&] { return OnDevice(game, "Your harvest is still waiting").has_value(); }, 60 * 5));

  // Gathering it takes the waiting reminder and the old ripe reminder off the device, and the next
  // harvest's reminder takes their place.
  ASSERT_TRUE(Collect(game));
  EXPECT_FALSE(OnDevice(game, "Your harvest is still waiting"));
  const auto next = OnDevice(game, "The harvest is ready");
  ASSERT_TRUE(next);
  EXPECT_NE(next->id, ripe->id);
  EXPECT_NEAR(static_cast<double>(next->fireTimeMs - TimeManager::Now()) / 1000.0, static_cast<double>(period), 30.0);
}

#endif

}  // namespace
