// The game as tillbrook starts it, against the stand-in game server over real HTTP: the first
// start registers and reads its summary, a restart keeps the token, a server that never answers
// does not hold the loading screen, and a ban or a forced update does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "app/PreloadManager.h"
#include "app/ServerWiring.h"
#include "app/StartGame.h"
#include "core/Preferences.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/services/SystemShell.h"
#include "platform/storage/Files.h"
#include "platform/ui/Button.h"
#include "round/start/GameStarter.h"
#include "server/standin/GameServerStandIn.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/summary/BundlesSummaryManager.h"
#include "services/summary/StartGates.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::ClockGuard;
using ServerStandIn = TillbrookTest::StandInServer;
using TillbrookTest::StepInRealTimeUntil;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

nlohmann::json Summary(nlohmann::json actions = nlohmann::json::array()) {
  return {{"countryCode", "GB"}, {"abTests", {{"deficit", 2}, {"more_truthful_balance", 3}}}, {"actions", std::move(actions)}};
}

Corvanta::Core::Summary::BundlesSummaryManager* SummaryModule() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Core::Summary::BundlesSummaryManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

TEST(AssembledServer, TheFirstStartRegistersReadsItsSummaryAndARestartKeepsTheToken) {
  ServerStandIn standIn;
  standIn.server.SetSummary(Summary());
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(standIn.server.RegisteredCount(), 1);
  auto* summary = SummaryModule();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return summary->SummaryReceived(); }));
  // The deal and the round read the server's cohorts.
  EXPECT_EQ(SummaryCohorts()("deficit"), 2);
  EXPECT_EQ(SummaryCohorts()("more_truthful_balance"), 3);
  EXPECT_EQ(SummaryCohorts()("new_chain_generator"), 0);
  const std::string token = Preferences::GetString("Token");
  ASSERT_FALSE(token.empty());
  ASSERT_TRUE(game.PlayRoundToItsEnd());

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return SummaryModule() && SummaryModule()->SummaryReceived(); }));
  EXPECT_EQ(standIn.server.RegisteredCount(), 1) << "the stored token is used, no second registration";
  const auto summaries = standIn.server.ExchangesOf("summary");
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[1].headers.at("Authorization"), "Bearer " + token);
  EXPECT_TRUE(summaries[1].signatureValid);
  // The session number follows the saved play session.
  EXPECT_GT(nlohmann::json::parse(summaries[1].body)["sessionNumber"].get<int64_t>(),
            nlohmann::json::parse(summaries[0].body)["sessionNumber"].get<int64_t>());
}

TEST(AssembledServer, WithNoServerNamedTheGamePlaysOfflineAndSaysSoOnce) {
  unsetenv("TILLBROOK_SERVER_URL");
  Platform::LogCapture log;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  int said = 0;
  for (const auto& line : log.Lines()) said += line.message.find("the game plays offline") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_EQ(SummaryCohorts()("deficit"), 0);
}

TEST(AssembledServer, AServerThatNeverAnswersDoesNotHoldTheStartAndTheCachedSummaryServes) {
  ServerStandIn standIn;
  standIn.server.SetSummary(Summary());
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return SummaryModule() && SummaryModule()->SummaryReceived(); }));
  game.Stop();
  // It accepts every request and answers none, the probe included.
  for (const char* path : {"", "register", "summary", "time"}) standIn.server.InjectFault(path, Fault{FaultKind::NoAnswer}, -1);
  ASSERT_TRUE(game.Start()) << "start-up held by a silent server";
  EXPECT_FALSE(SummaryModule()->SummaryReceived());
  EXPECT_EQ(SummaryCohorts()("deficit"), 2) << "the cached cohorts";
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  game.Stop();
  // It answers the probe but holds every request open: the summary's own limit lets the start go on.
  standIn.server.ClearFaults();
  for (const char* path : {"summary", "time"}) standIn.server.InjectFault(path, Fault{FaultKind::NoAnswer}, -1);
  ASSERT_TRUE(game.Start()) << "start-up held by a server that never answers a request";
  EXPECT_FALSE(SummaryModule()->SummaryReceived());
  EXPECT_EQ(SummaryCohorts()("deficit"), 2);
}

TEST(AssembledServer, ABanAndAForcedUpdateHoldTheLoadingScreenAndNothingElseStarts) {
  struct Case {
    const char* name;
    nlohmann::json action;
    const char* gate;
    size_t dialogs;  // what shows over the loading screen
  };
  const std::vector<Case> cases = {
      {"ban", {{"action", "Ban"}, {"data", {{"untilTimestamp", -1}}}}, "BanManager", 0},
      {"ban until tomorrow",
       {{"action", "Ban"}, {"data", {{"untilTimestamp", TimeManager::Now() + int64_t{86'400'000}}}}},
       "BanManager",
       0},
      {"update",
       {{"action", "ClientVersions"}, {"data", {{"minVersion", "99.0"}, {"storeUrl", "https://store.example/tillbrook"}}}},
       "ForceUpdateManager",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerStandIn standIn;
    standIn.server.SetSummary(Summary({c.action}));
    AssembledGame game;
    Platform::LogCapture log;
    const auto lastRound = GameStarter::Sessions().GetLastGame();
    EXPECT_FALSE(game.Start()) << "the start went past the gate";
    ASSERT_NE(game.session(), nullptr);
    EXPECT_FALSE(game.session()->StartUpFailed()) << "a held start is no failed start: " << game.session()->startUpFailure();
    EXPECT_EQ(game.session()->StartUpHeldBy(), c.gate);
    // Minutes pass on the loading screen: it stays, no screen comes, no round is dealt, and nothing
    // but the update dialog shows.
    {
      ClockGuard clock;
      for (int minute = 1; minute <= 5; ++minute) {
        clock.clock->shiftSeconds = minute * 60;
        game.player().Step(60);
      }
    }
    auto* preload = AppManager::preloadManager.get();
    ASSERT_NE(preload, nullptr);
    EXPECT_FALSE(preload->IsHidden());
    ASSERT_NE(AppManager::ScreenManager.get(), nullptr);
    EXPECT_FALSE(AppManager::ScreenManager->ActiveScene().has_value()) << *AppManager::ScreenManager->ActiveScene();
    EXPECT_EQ(GameStarter::Sessions().GetLastGame(), lastRound) << "a round was dealt";
    for (const auto& e : AppManager::analyticsManager->SentEvents()) EXPECT_NE(e.name(), "levelStart");
    auto* dialogs = DialogFramework::Dialogs();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->gameObject().GetComponentsInChildren<BaseDialog>().size(), c.dialogs);
    EXPECT_FALSE(game.session()->StartUpFailed());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u) << "a held start is no error";
    bool said = false;
    for (const auto& line : log.Lines())
      said |= line.message.find("the start goes no further") != std::string::npos ||
              line.message.find("the update dialog holds the start") != std::string::npos;
    EXPECT_TRUE(said) << "the developer's log says why";
    if (c.dialogs) {
      // Its dialog stays over the loading screen and its buttons open the store page.
      const auto shown = dialogs->gameObject().GetComponentsInChildren<QuestionDialog>();
      ASSERT_EQ(shown.size(), 1u);
      const auto buttons = shown[0]->gameObject().GetComponentsInChildren<Platform::Button>();
      ASSERT_FALSE(buttons.empty());
      bool tapped = false;
      for (auto* b : buttons) {
        tapped |= game.player().TapButton(*b);
        game.player().Step(30);
      }
      EXPECT_TRUE(tapped) << buttons.size() << " buttons, none took a tap";
      auto* shell = dynamic_cast<Platform::HeadlessSystemShell*>(&Platform::SystemShell::Current());
      ASSERT_NE(shell, nullptr);
      ASSERT_FALSE(shell->openedUrls().empty());
      EXPECT_EQ(shell->openedUrls().back(), "https://store.example/tillbrook");
      EXPECT_EQ(dialogs->gameObject().GetComponentsInChildren<QuestionDialog>().size(), 1u) << "the dialog stays";
    }
    // Without the action the same installation starts.
    game.Stop();
    standIn.server.SetSummary(Summary());
    EXPECT_TRUE(game.Start()) << "the gate is read again at each start";
    EXPECT_TRUE(game.session()->StartUpHeldBy().empty());
  }
}

// The cohorts of the remote configuration fill the summary's gaps in the running game, and the
// attribution's data arriving before a summary came asks for one again, carrying the attribution.
TEST(AssembledServer, RemoteCohortsJoinTheSummaryAndTheAttributionsDataAsksForItAgain) {
  TillbrookTest::AttributionKeys keys;
  ServerStandIn standIn;
  standIn.server.SetSummary(Summary());
  // The first summary request fails: none has come when the attribution's data arrives.
  standIn.server.InjectFault("summary", Fault{FaultKind::Status, 500});
  AssembledGame game;
  const auto remote = game.dataDir() / "remote-server.json";
  ASSERT_TRUE(Platform::WriteFileAtomic(remote, R"({"ab_test_name_ngrow_notifications": "2", "deficit": "9"})"));
  const nlohmann::json steering{
      {"platform", {{"remoteValuesFile", remote.string()}, {"fetchDelayMs", 10}}},
      // Its data comes well after the first summary request has gone, also on a loaded machine.
      {"attribution", {{"conversion", "nonOrganic"}, {"delayMs", 2500}, {"mediaSource", "ads_net"}, {"campaign", "spring"}}}};
  ASSERT_TRUE(Platform::WriteFileAtomic(OutsideServicesSteeringFile(game.dataDir()), steering.dump()));
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return SummaryModule() && SummaryModule()->SummaryReceived(); }))
      << standIn.server.ExchangesOf("summary").size() << " summary requests";
  const auto summaries = standIn.server.ExchangesOf("summary");
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_TRUE(nlohmann::json::parse(summaries[0].body)["mediaSource"].is_null());
  const auto second = nlohmann::json::parse(summaries[1].body);
  EXPECT_EQ(second["mediaSource"], "ads_net");
  EXPECT_EQ(second["campaignId"], "spring");
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return SummaryCohorts()("ab_test_name_ngrow_notifications") == 2; }));
  EXPECT_EQ(SummaryCohorts()("deficit"), 2) << "the server's number; a remote key without the prefix names no cohort";
}

// The executable's headless run over a banned installation ends at once with its own status, the
// loading screen being all there is: no failure, no wait for the start-up's time limit.
TEST(AssembledServer, AHeadlessRunOfABannedInstallationEndsWithTheHeldStatus) {
  ServerStandIn standIn;
  standIn.server.SetSummary(Summary({{{"action", "Ban"}, {"data", {{"untilTimestamp", -1}}}}}));
  AssembledGame game;
  ASSERT_TRUE(game.Launch());
  const HeadlessStartUp run = RunHeadlessStartUp(game.engine(), *game.session(), 120);
  EXPECT_TRUE(run.held);
  EXPECT_FALSE(run.complete);
  EXPECT_FALSE(run.timedOut);
  EXPECT_NE(run.failure.find("BanManager"), std::string::npos) << run.failure;
  EXPECT_FALSE(game.session()->StartUpFailed());
}

}  // namespace
}  // namespace Tillbrook::Game
