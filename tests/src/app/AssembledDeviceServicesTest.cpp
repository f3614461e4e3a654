// The device's services in the game as it ships: the consent prompt before anything leaves the
// device, the outside services behind it (heard only once the player agreed), the remote
// configuration and the push token, and the local notifications that the harvest asks for, read
// back from the device scheduler's file in the player's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "app/NotificationWiring.h"
#include "app/OutsideServicesWiring.h"
#include "app/PackagedPages.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "game/progress/LevelContentManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/engine/LogListeners.h"
#include "platform/render/TextLabel.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/Attribution.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/SocialAppEvents.h"
#include "platform/storage/Files.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/Consent.h"
#include "services/OutsideAdapters.h"
#include "services/RemoteConfig.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/StartViewManager.h"
#include "ui/settings/ConsentDialogs.h"
#include "ui/settings/WebPageSheet.h"
#ifdef TB_HAVE_STANDIN
#include <nlohmann/json.hpp>

#include "StandInServer.h"
#include "server/standin/GameServerStandIn.h"
#endif

namespace {

using namespace Tillbrook::Game;
using Platform::Notifications::ScheduledNotification;
using TillbrookTest::AssembledGame;
using TillbrookTest::AttributionKeys;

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

// Every outside service's stand-in of the running game fails the test on a call it hears before
// the player agreed.
void GuardOutsideServicesUntilConsent() {
  auto guard = [](const char* service) {
    return [service](const std::string& call) {
      auto* consent = Consent();
      if (!consent || !consent->HasAgreed()) ADD_FAILURE() << service << " heard \"" << call << "\" before the player agreed";
    };
  };
  OutsideServices& o = CurrentOutsideServices();
  ASSERT_TRUE(o.attribution && o.appEvents && o.platform);
  o.attribution->onCall = guard("attribution");
  o.appEvents->onCall = guard("social app events");
  o.platform->onCall = guard("the app platform");
}

TEST(AssembledDeviceServices, WhileThePromptWaitsNoOutsideServiceHearsAnything) {
  AttributionKeys keys;
  AssembledGame game;
  game.SetConsentAnswer("hold");
  ASSERT_TRUE(game.Launch());
  GuardOutsideServicesUntilConsent();
  game.player().Step(60 * 10);
  const OutsideServices& o = CurrentOutsideServices();
  EXPECT_TRUE(o.attribution->calls().empty());
  EXPECT_TRUE(o.appEvents->calls().empty());
  EXPECT_TRUE(o.platform->calls().empty());
  ASSERT_NE(o.firebase, nullptr);
  EXPECT_FALSE(o.firebase->IsInitialized()) << "the platform is not even asked whether it is there";
  EXPECT_FALSE(Platform::ReadFile(AppPlatformFile(game.dataDir())));
  for (const auto& adapter : o.adapters) EXPECT_FALSE(adapter->started());
}

// A first start: the prompt, its policy page, the agreement; only then the outside services start,
// and the first round reaches the attribution service under its own names; the install's
// conversion is stored once it comes.
TEST(AssembledDeviceServices, FromTheFirstStartThroughConsentToTheMapTheOutsideServicesHearOnlyAfterTheAgreement) {
  AttributionKeys keys;
  AssembledGame game;
  game.SetConsentAnswer("policy");
  ASSERT_TRUE(game.Launch());
  GuardOutsideServicesUntilConsent();
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
  ASSERT_TRUE(Consent()->HasAgreed());
  const OutsideServices& o = CurrentOutsideServices();
  EXPECT_TRUE(o.attribution->started());
  EXPECT_EQ(o.attribution->customerUserId(), game.Profile()->UserId());
  EXPECT_EQ(o.appEvents->calls().front(), "Init");
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return !Preferences::GetString("CONVERSION_DATA").empty(); }));
  EXPECT_NE(Preferences::GetString("CONVERSION_DATA").find("Organic"), std::string::npos);
  const auto& sent = o.attribution->sent();
  const auto start = std::find_if(sent.begin(), sent.end(), [](const auto& e) { return e.name == "levelStart"; });
  ASSERT_NE(start, sent.end()) << "the round's start reaches the attribution service";
  EXPECT_EQ(start->values.count("af_level"), 1u);
  EXPECT_TRUE(o.firebase->IsAvailable());
  EXPECT_TRUE(o.remoteConfig->IsInitialized());

  // The next start asks nothing, and the services start with it.
  ASSERT_TRUE(game.Restart());
  GuardOutsideServicesUntilConsent();
  game.player().Step(60);
  EXPECT_TRUE(CurrentOutsideServices().attribution->started());
}

// The map's queue holds the tracking prompt's presenter and passes over it, as this build never asks
// to show it. Shown all the same, its dialog's "continue" lets the attribution service ask the device
// once, and the presenter completes once the dialog has gone.
TEST(AssembledDeviceServices, TheTrackingPromptIsPassedOverAndItsContinueLetsTheDeviceAsk) {
  AttributionKeys keys;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound());
  StartViewManager* queue = AppManager::mainStartViewManager.get();
  ASSERT_NE(queue, nullptr);
  IDFAPresenter* presenter = nullptr;
  for (const auto& p : queue->Presenters())
    if (auto* idfa = dynamic_cast<IDFAPresenter*>(p.get())) presenter = idfa;
  ASSERT_NE(presenter, nullptr) << "the map's queue holds the tracking prompt";
  EXPECT_FALSE(presenter->WasShown());
  EXPECT_NE(queue->CurrentPresenter(), presenter);
  EXPECT_EQ(CurrentOutsideServices().attribution->trackingRequests(), 0);

  int completed = 0;
  presenter->WaitComplete([&](IStartViewPresenter*) { ++completed; });
  presenter->Show();
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), IDFARequestDialog::kClassName), nullptr);
  game.SaveWindow("tracking_prompt.png");
  game.player().TapAt({10, 10});  // the backdrop, clear of the dialog
  game.player().Step(30);
  ASSERT_NE(dynamic_cast<IDFARequestDialog*>(game.player().TopDialog()), nullptr) << "the backdrop does not close it";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), IDFARequestDialogMediator::CONTINUE));
  ASSERT_TRUE(game.player().StepUntil([&] { return completed > 0; }, 60 * 5));
  EXPECT_EQ(CurrentOutsideServices().attribution->trackingRequests(), 1);
  EXPECT_EQ(dynamic_cast<IDFARequestDialog*>(game.player().TopDialog()), nullptr);
  game.player().Step(30);
  EXPECT_EQ(completed, 1);
}

// The in-game policy notice: the policy button opens the page and leaves the notice up; continue
// closes it, and its callback runs once, after it has gone.
TEST(AssembledDeviceServices, TheInGamePolicyNoticeOpensThePageAndCallsBackOnceClosed) {
  AssembledGame game;
  game.SetWindowed(true);
  // On the map, clear of the first round's lessons.
  ASSERT_TRUE(game.StartPastTheFirstRound());
  int closed = 0;
  auto notice = std::make_shared<GDPRDialogMediator>(
      GDPRDialog::kClassName, [&] { ++closed; }, [] { Consent()->OpenWebsite(); });
  notice->ShowDialog();
  auto* dialog = dynamic_cast<GDPRDialog*>(TillbrookTest::WaitForDialog(game.player(), GDPRDialog::kClassName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title.get()->text(), "IMPORTANT NOTICE");
  EXPECT_NE(dialog->text.get()->text().find("By tapping Continue"), std::string::npos);
  EXPECT_FLOAT_EQ(dialog->GetSize().y, 900) << "title, body and buttons add up to the panel drawn for them";
  game.SaveWindow("gdpr_notice.png");

  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "POLICY"));
  game.player().Step(30);
  // Our own policy page, in the in-app page over the game.
  auto* pages = AppManager::Instance()->gameObject().GetComponent<PackagedPages>();
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(pages->ShownSheet(), nullptr);
  EXPECT_EQ(pages->ShownSheet()->Address(), "https://tillbrook.example/privacy");
  pages->ShownSheet()->Close();
  EXPECT_EQ(game.player().TopDialog(), dialog) << "the page does not close the notice";
  EXPECT_EQ(closed, 0);

  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), GDPRDialogMediator::APPLY));
  ASSERT_TRUE(game.player().StepUntil([&] { return closed > 0; }, 60 * 5));
  game.player().Step(30);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(game.player().TopDialog(), dialog);
}

#ifdef TILLBROOK_DEV_TOOLS

using TillbrookTest::ClockGuard;

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

HarvestMapFeature* DeviceServicesHarvest(AssembledGame& game) {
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
  HarvestMapFeature* harvest = DeviceServicesHarvest(game);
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

// The remote values (from the steered stand-in's file) overwrite a packaged configuration; a
// later start offline plays with the values fetched before, not the bundle's.
TEST(AssembledDeviceServices, RemoteValuesOverwriteAConfigurationAndServeOfflineAtTheNextStart) {
  AssembledGame game;
  const auto server = game.dataDir() / "remote-server.json";
  ASSERT_TRUE(Platform::WriteFileAtomic(server, R"({"config_LevelRepeatConfig": {"repeatFromLevel": 12}})"));
  nlohmann::json steering{{"platform", {{"remoteValuesFile", server.string()}, {"fetchDelayMs", 10}}}};
  ASSERT_TRUE(Platform::WriteFileAtomic(OutsideServicesSteeringFile(game.dataDir()), steering.dump()));
  auto repeatFrom = [] {
    auto config = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<LevelRepeatConfig>();
    return config ? config->repeatFromLevel : -1;
  };
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return repeatFrom() == 12; })) << "packaged: 77, remote: 12";

  steering["platform"]["fetch"] = "failure";
  ASSERT_TRUE(Platform::WriteFileAtomic(OutsideServicesSteeringFile(game.dataDir()), steering.dump()));
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(CurrentOutsideServices().remoteConfig->GetValue("config_LevelRepeatConfig"), R"({"repeatFromLevel":12})");
  EXPECT_EQ(repeatFrom(), 12) << "offline, the values of the last fetch stay applied";
}

#ifdef TB_HAVE_STANDIN
// The device's push token reaches the game server through analytics, and no log line shows it.
TEST(AssembledDeviceServices, ThePushTokenReachesTheGameServerAndNoLogLine) {
  TillbrookTest::StandInServer standIn;
  const GameServerStandIn& server = standIn.server;
  std::vector<std::string> lines;
  const uint64_t tap = Platform::AddLogListener([&](Platform::LogLevel, std::string_view area, std::string_view message) {
    lines.push_back(std::string(area) + " " + std::string(message));
  });
  const std::string token = "push-" + std::string(120, 'q') + "-device-token";
  {
    AssembledGame game;
    const nlohmann::json steering{{"platform", {{"pushToken", token}, {"tokenDelayMs", 20}}}};
    ASSERT_TRUE(Platform::WriteFileAtomic(OutsideServicesSteeringFile(game.dataDir()), steering.dump()));
    ASSERT_TRUE(game.Start());
    auto reported = [&] {
      for (const auto& line : server.Records("an/analytics")) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("eventName", "") == "push_token" && line.find(token) != std::string::npos) return true;
      }
      return false;
    };
    EXPECT_TRUE(StepInRealTimeUntil(game, reported, 60000)) << "the token is reported to the game server";
    EXPECT_EQ(Preferences::GetString("FCM_TOKEN_KEY"), token);
  }
  Platform::RemoveLogListener(tap);
  for (const auto& line : lines) EXPECT_EQ(line.find("qqqqqqqqqq"), std::string::npos) << line;
}
#endif

#endif

}  // namespace
