// The server's presents and support messages against the stand-in server over real HTTP: a present
// is credited once, with its id, in one write of the profile; it is confirmed again at every
// opening while the summary lists it and never paid again; a present with a negative or
// impossible count is refused whole; a postcard opens only https and store addresses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "map/postcards/AdminMessages.h"
#include "map/postcards/PostcardDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "server/BackendServerStarter.h"
#include "server/standin/GameServerStandIn.h"
#include "services/summary/BundlesSummaryManager.h"
#include "src/RealTime.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Core::Summary::BundlesSummaryManager;

nlohmann::json English(const std::string& title) {
  return {{"en", {{"title", title}, {"text", "For you"}, {"regards", "The farm"}, {"okButtonLabel", "Thanks"}, {"icon", 1}}}};
}

// The game's server modules (the starter, the summary) against the stand-in, and a profile.
struct Rig {
  Platform::Engine engine;
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn standIn{{key, "", "", true}};
  std::shared_ptr<Platform::SceneObject> root;
  BackendServerStarter* starter = nullptr;
  BundlesSummaryManager* summary = nullptr;
  std::unique_ptr<Platform::RoutineHost> host;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::vector<std::vector<RewardData>> credits;

  Rig() {
    Preferences::Use(prefs);
    standIn.Start();
  }
  ~Rig() {
    host.reset();
    root.reset();
    Corvanta::Core::Build::GameConfig::Reset();
    Preferences::Use(nullptr);
  }
  void Step() {
    if (starter) starter->backendServer()->Poll();
    engine.Step(1.0f / 60.0f);
  }
  bool StepUntil(const std::function<bool()>& done, int limitMs = 8000) {
    return RealTime::StepUntil(
        done, [this] { Step(); }, limitMs);
  }
  // The server's start goes over real HTTP: on a machine loaded by other builds it can take seconds.
  bool Run(Platform::Routine routine) {
    auto handle = host->Start(std::move(routine));
    return StepUntil([&] { return !handle.IsRunning(); }, 30000);
  }
  bool Start() {
    Corvanta::Core::Build::BuildConfig config;
    config.serverUrl = standIn.BaseUrl();
    config.backendSecretKey = key;
    Corvanta::Core::Build::GameConfig::Override(config);
    host = std::make_unique<Platform::RoutineHost>();
    root = Platform::SceneObject::Create("AppManager");
    starter = root->AddComponent<BackendServerStarter>();
    summary = root->AddComponent<BundlesSummaryManager>();
    summary->SetServerStarter(starter);
    starter->Prepare();
    return Run(starter->Init()) && Run(summary->Init()) && summary->SummaryReceived();
  }
  AdminMessageServices Services() {
    AdminMessageServices s;
    s.summary = Platform::SceneObject::HandleOf(summary);
    s.server = [this] { return starter->backendServer(); };
    s.profile = [this] { return profile; };
    return s;
  }
  // A visit of the map: fresh managers, as the map makes them.
  std::unique_ptr<AdminRewardManager> Presents() {
    // Books as the ledger does: into the profile, which writes itself at each change.
    auto m = std::make_unique<AdminRewardManager>(Services(), [this](const std::vector<RewardData>& r) {
      credits.push_back(r);
      for (const auto& reward : r)
        if (reward.RewardType == RewardTypes::coins) {
          profile->coins += reward.Count;
          profile->Notify();
        }
    });
    m->Init();
    return m;
  }
};

TEST(Postcards, APresentIsCreditedOnceWithItsIdInOneWriteAndConfirmedAgainAtEveryOpening) {
  Rig rig;
  rig.standIn.PlacePresent("p-100", {{"currencies", {{"coins", 100}}}, {"entities", {{"freeUndo", 2}, {"freeLevels", 0}}}},
                           English("A gift"));
  ASSERT_TRUE(rig.Start());
  auto presents = rig.Presents();
  ASSERT_EQ(presents->GetNumberOfAvailableMessages(), 1);
  const auto next = presents->GetNextMessage();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->data.message.at("en").title, "A gift");

  // One write of the profile carries the credit and the id together.
  int writes = 0;
  bool idInTheWrite = false;
  int32_t coinsInTheWrite = 0;
  const int32_t coins = rig.profile->coins;
  rig.profile->OnUpdated.Add([&](DataItem&) {
    ++writes;
    idInTheWrite = rig.profile->HasMessageAccepted("p-100");
    coinsInTheWrite = rig.profile->coins;
  });
  presents->Accept(*next);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(idInTheWrite);
  EXPECT_EQ(coinsInTheWrite, coins + 100);
  ASSERT_EQ(rig.credits.size(), 1u);
  // Only counts above 0, coins first.
  EXPECT_EQ(rig.credits[0], (std::vector<RewardData>{{RewardTypes::coins, 100, {}}, {RewardTypes::freeUndo, 2, {}}}));
  EXPECT_EQ(presents->GetNumberOfAvailableMessages(), 0);
  // (The server records an exchange once it has answered it.)
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn.ExchangesOf("takePresent").size() == 1; }));
  EXPECT_EQ(rig.standIn.Confirmations("p-100"), 1);
  const auto seen = rig.standIn.ExchangesOf("takePresent");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].signatureValid);
  EXPECT_EQ(nlohmann::json::parse(seen[0].body)["presentId"], "p-100");

  // Accepted twice (a second close), nothing more is paid.
  presents->Accept(*next);
  EXPECT_EQ(rig.credits.size(), 1u);
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn.Confirmations("p-100") == 2; }));

  // The next opening of the map, with the summary (cached) still listing it: not shown, not paid,
  // confirmed again.
  presents = rig.Presents();
  EXPECT_EQ(presents->GetNumberOfAvailableMessages(), 0);
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn.Confirmations("p-100") == 3; }));
  EXPECT_EQ(rig.credits.size(), 1u);
}

TEST(Postcards, APresentWithANegativeOrImpossibleCountIsRefusedWhole) {
  struct Case {
    const char* id;
    nlohmann::json content;
  };
  const Case cases[] = {
      {"negative-coins", {{"currencies", {{"coins", -500}}}}},
      {"negative-helper", {{"currencies", {{"coins", 50}}}, {"entities", {{"freeUndo", -1}}}}},
      {"too-many", {{"currencies", {{"coins", int64_t{kMaxPresentCount} + 1}}}}},
      {"text-count", {{"currencies", {{"coins", "100"}}}}},
      {"fraction", {{"entities", {{"freeWildCard", 1.5}}}}},
  };
  Rig rig;
  for (const auto& c : cases) rig.standIn.PlacePresent(c.id, c.content, English(c.id));
  rig.standIn.PlacePresent("fine", {{"currencies", {{"coins", 0}}}, {"entities", {{"freeWildCard", 1}}}}, English("fine"));
  ASSERT_TRUE(rig.Start());
  ASSERT_EQ(rig.summary->Summary().rewards.size(), std::size(cases) + 1);
  auto presents = rig.Presents();
  ASSERT_EQ(presents->GetNumberOfAvailableMessages(), 1);
  const auto next = presents->GetNextMessage();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->data.presentId, "fine");
  presents->Accept(*next);
  ASSERT_EQ(rig.credits.size(), 1u);
  EXPECT_EQ(rig.credits[0], (std::vector<RewardData>{{RewardTypes::freeWildCard, 1, {}}}));
  for (const auto& c : cases) EXPECT_FALSE(rig.profile->HasMessageAccepted(c.id)) << c.id;
}

TEST(Postcards, SupportMessagesComeInSummaryOrderAndAreConfirmedByTheirOwnRequest) {
  Rig rig;
  rig.standIn.PlaceMessage("m-1", English("First"));
  rig.standIn.PlaceMessage("m-2", English("Second"));
  ASSERT_TRUE(rig.Start());
  SupportIncomingMessageManager messages(rig.Services());
  messages.Init();
  ASSERT_EQ(messages.GetNumberOfAvailableMessages(), 2);
  EXPECT_EQ(messages.GetNextMessage()->data.messageId, "m-1");
  messages.Accept(*messages.GetNextMessage());
  EXPECT_EQ(messages.GetNextMessage()->data.messageId, "m-2");
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn.ExchangesOf("confirmMessage").size() == 1; }));
  EXPECT_EQ(rig.standIn.Confirmations("m-1"), 1);
  EXPECT_TRUE(rig.standIn.ExchangesOf("takePresent").empty());
}

TEST(Postcards, AFreshSummaryWithANewPresentAsksTheMapToShowAgain) {
  Rig rig;
  ASSERT_TRUE(rig.Start());
  auto presents = rig.Presents();
  AdminMessagePresenter<AdminReward> presenter(std::shared_ptr<AdminRewardManager>(presents.release()));
  int asked = 0;
  presenter.RequestToShow([&] { ++asked; });
  EXPECT_FALSE(presenter.NeedsToShowView());
  rig.standIn.PlacePresent("late", {{"currencies", {{"coins", 10}}}}, English("Late"));
  rig.summary->HandleSummaryActions(nlohmann::json{
      {"actions",
       {{{"action", "Present"},
         {"data", {{"presentId", "late"}, {"content", {{"currencies", {{"coins", 10}}}}}, {"message", English("Late")}}}}}}}
                                        .dump());
  rig.summary->SummaryReceivedEvent.Invoke();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(presenter.NeedsToShowView());
}

TEST(Postcards, APostcardOpensOnlyHttpsAndStoreAddresses) {
  struct Case {
    std::string action;
    bool opened;
  };
  const Case cases[] = {
      {"https://support.example/answer", true},
      {"HTTPS://support.example/answer", true},
      {"market://details?id=tillbrook", true},
      {"Market://details?id=tillbrook", true},
      {"itms-apps://itunes.example/app/1", true},
      {"http://support.example/answer", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"see https://support.example/", false},
      {"https://", false},
      {"OK", false},
      {"FEEDBACK", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> opened;
    PostcardMessageDialogMediator mediator(AdminMessage{}, [&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    mediator.ActionHandler(c.action);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.action;
  }
}

}  // namespace
}  // namespace Tillbrook::Game
