// The start-up summary against the stand-in server: fresh, cached, unreadable and late; its cohorts
// and actions; and the two gates it feeds (a ban, a forced update).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "server/BackendServerStarter.h"
#include "server/standin/GameServerStandIn.h"
#include "services/SupportDesk.h"
#include "services/summary/BundlesSummaryManager.h"
#include "services/summary/StartGates.h"
#include "src/RealTime.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Core::Summary::AppVersion;
using Corvanta::Core::Summary::BanManager;
using Corvanta::Core::Summary::BundlesSummaryManager;
using Corvanta::Core::Summary::ForceUpdateManager;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

// With `whole` false the German text is null instead of an object. ScriptedSummary uses that for
// one present, which the summary must leave out although its English text is complete.
nlohmann::json Message(bool whole) {
  nlohmann::json en{{"title", "Hi"}, {"text", "A gift"}, {"regards", "Team"}, {"okButtonLabel", "OK"}, {"icon", ""}};
  return {{"en", en}, {"de", whole ? en : nlohmann::json(nullptr)}};
}

// The reply that most of the tests here script, returned by value so that a test can change its
// own copy. The broken present stands between two good ones, so a reader that stopped at the first
// bad action would lose "p2". The delete address is one that IsOpenableAddress refuses, while the
// support address beside it is accepted.
nlohmann::json ScriptedSummary() {
  return {{"countryCode", "DE"},
          {"abTests", {{"deficit", 2}, {"new_chain_generator", 1}}},
          {"assetBundles", nlohmann::json::array({{{"name", "maps"}}})},
          {"viralData", {{"referralKey", "ref-1"}, {"friendsAmount", 3}}},
          {"actions",
           {{{"action", "ClientVersions"},
             {"data",
              {{"minVersion", "0.0.1"},
               {"storeUrl", "market://details?id=tillbrook"},
               {"supportUrl", "https://support.example/"},
               {"deleteAccountUrl", "javascript:alert(1)"}}}},
            {{"action", "Present"}, {"data", {{"presentId", "p1"}, {"message", Message(true)}}}},
            {{"action", "CloudSave"}, {"data", {{"userId", "u"}, {"serverTimestamp", 5}, {"saveData", {{"UserId", "u"}}}}}},
            {{"action", "SupportMessage"}, {"data", {{"messageId", "m1"}, {"message", Message(true)}}}},
            {{"action", "Present"}, {"data", {{"presentId", "p-broken"}, {"message", Message(false)}}}},
            {{"action", "Present"}, {"data", {{"presentId", "p2"}, {"message", Message(true)}}}}}}};
}

struct SummaryRig {
  Platform::Engine engine;
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::string key = GameServerStandIn::NewTestKey();
  // Takes `key` for its options, and members are initialized in the order they are declared, so
  // `key` has to stay above this line.
  GameServerStandIn standIn{{key, "", "", true}};
  std::shared_ptr<Platform::SceneObject> root;
  // Both pointers are to components of `root`. Start() sets them again each time, so a copy taken
  // before a second Start() must not be used after it.
  BackendServerStarter* starter = nullptr;
  BundlesSummaryManager* summary = nullptr;
  std::unique_ptr<Platform::RoutineHost> host;
  // The remote configuration's values and its update, handed to every start's summary module.
  std::map<std::string, std::string> remote;
  // The modules get the address of this event and of the next one. Both are declared after `root`
  // and would be destroyed before it, so the destructor drops `root` by hand to let the modules go
  // first.
  Platform::Event<> remoteUpdated;
  Platform::Event<const std::string&> conversionData;
  bool makersSupportPage = false;

  SummaryRig() {
    Preferences::Use(prefs);
    standIn.Start();
  }
  // Routines go first, then the components they run on, and the process-wide state last: the
  // configuration and the preferences are put back so that the next test does not inherit this
  // rig's address, key or store.
  ~SummaryRig() {
    host.reset();
    root.reset();
    Corvanta::Core::Build::GameConfig::Reset();
    Preferences::Use(nullptr);
  }
  // One frame: replies that have come in are handed out before the engine steps. `starter` is null
  // until the first Start().
  void Step() {
    if (starter) starter->backendServer()->Poll();
    engine.Step(1.0f / 60.0f);
  }
  // Steps frames until the routine has ended or the limit has passed. What the routine itself
  // achieved is not in the result: a start with the server stopped also returns true.
  bool Run(Platform::Routine routine, int limitMs = 8000) {
    auto handle = host->Start(std::move(routine));
    return RealTime::StepUntil([&] { return !handle.IsRunning(); }, [this] { Step(); }, limitMs);
  }
  // A start of the game's server modules: the starter, then the summary module.
  bool Start(float startWait = BundlesSummaryManager::kStartWaitSeconds) {
    // The earlier start's modules are taken down in the same order as in the destructor, with
    // nothing stepped until the new ones are in place.
    host.reset();
    root.reset();
    Corvanta::Core::Build::BuildConfig config;
    config.serverUrl = standIn.BaseUrl();
    config.backendSecretKey = key;
    Corvanta::Core::Build::GameConfig::Override(config);
    host = std::make_unique<Platform::RoutineHost>();
    root = Platform::SceneObject::Create("AppManager");
    starter = root->AddComponent<BackendServerStarter>();
    summary = root->AddComponent<BundlesSummaryManager>();
    summary->SetServerStarter(starter);
    summary->SetStartWaitSeconds(startWait);
    BundlesSummaryManager::RemoteConfiguration r;
    // The callbacks read `remote` at the time of the call, so a test can change the map after
    // Start() and then raise `remoteUpdated`. They capture `this`, which ties them to this rig's
    // address.
    r.keys = [this](const std::string& prefix) {
      std::vector<std::string> keys;
      // `key` is the map entry's name here and hides the rig's signing key. rfind(prefix, 0) looks
      // at position 0 alone, so it is a test for "begins with".
      for (const auto& [key, value] : remote)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
      return keys;
    };
    // A name that is not in the map reads as an empty string, where at() by itself would throw.
    r.value = [this](const std::string& key) { return remote.count(key) ? remote.at(key) : std::string(); };
    r.updated = &remoteUpdated;
    summary->SetRemoteConfiguration(std::move(r));
    summary->SetConversionDataEvent(&conversionData);
    summary->SetMakersSupportPage([this] { return makersSupportPage; });
    starter->Prepare();
    // The summary's Init begins only after the starter's has ended, and each of the two has its
    // own limit of 8000 ms.
    return Run(starter->Init()) && Run(summary->Init());
  }
  bool WaitForRegistration() {
    auto* server = starter->backendServer();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->IsRegistered() && !server->IsRegisteredFailed()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
    }
    return true;
  }
  // Reads the cache as it is stored, not as the module holds it. With nothing stored it is an
  // empty object, so a test can look into it without asking first; a damaged text would throw in
  // parse and fail the test.
  nlohmann::json Cache() const {
    return nlohmann::json::parse(Preferences::GetString(BundlesSummaryManager::SUMMARY_CACHE_PREFS_KEY, "{}"));
  }
};

TEST(Summary, AFreshSummaryGivesItsCohortsPresentsMessagesAndCloudCopy) {
  SummaryRig rig;
  rig.standIn.SetSummary(ScriptedSummary());
  int received = 0;
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.summary->SummaryReceived());
  // Subscribed after the start has already taken the summary. The count must still be 0 at the
  // end: the event is not repeated for a late subscriber, who has to ask SummaryReceived()
  // instead.
  auto sub = rig.summary->SummaryReceivedEvent.Subscribe([&] { ++received; });
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 2);
  EXPECT_EQ(rig.summary->GetCohort("new_chain_generator"), 1);
  EXPECT_EQ(rig.summary->GetCohort("free_pause_games"), 0) << "an unknown cohort is the control group";
  const auto& s = rig.summary->Summary();
  // Three presents were scripted: p1, p-broken and p2. The one whose German text is null is left
  // out, and the other two keep their order.
  ASSERT_EQ(s.rewards.size(), 2u);
  EXPECT_EQ(s.rewards[0]["data"]["presentId"], "p1");
  EXPECT_EQ(s.rewards[1]["data"]["presentId"], "p2");
  // The support message goes to a list of its own and is not counted among the rewards.
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.userProgress["UserId"], "u");
  EXPECT_EQ(s.viralData.friendsAmount, 3);
  EXPECT_EQ(Preferences::GetString("CountryCode"), "DE");
  EXPECT_EQ(Preferences::GetString("supportUrl"), "https://support.example/");
  EXPECT_FALSE(Preferences::HasKey("deleteUrl")) << "an address the game may not open is not kept";

  // The request: after the registration, with the token; no attribution stored: nulls.
  const auto seen = rig.standIn.ExchangesOf("summary");
  // One start makes one request. The size is asserted because the lines below index into the list.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].headers.at("Authorization"), "Bearer " + Preferences::GetString("Token"));
  const auto body = nlohmann::json::parse(seen[0].body);
  EXPECT_TRUE(body["mediaSource"].is_null());
  EXPECT_TRUE(body["campaignId"].is_null());
  EXPECT_EQ(body["sessionNumber"], 1);

  // The cache holds the summary but never the cloud copy.
  const auto cache = rig.Cache();
  EXPECT_EQ(cache["abTests"]["deficit"], 2);
  EXPECT_FALSE(cache.contains("userProgress"));
  EXPECT_EQ(received, 0);
}

TEST(Summary, OfflineTheCachedCohortsHoldWithoutBundlesOrCloudCopy) {
  SummaryRig rig;
  rig.standIn.SetSummary(ScriptedSummary());
  ASSERT_TRUE(rig.Start());
  // The first start has filled the cache. From here the server is gone, so whatever the second
  // start knows comes from the preferences.
  rig.standIn.Stop();
  ASSERT_TRUE(rig.Start());
  EXPECT_FALSE(rig.summary->SummaryReceived());
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 2);
  EXPECT_TRUE(rig.summary->Summary().assetBundles.empty());
  EXPECT_TRUE(rig.summary->Summary().userProgress.is_null());
  EXPECT_EQ(rig.summary->Summary().rewards.size(), 2u);

  // Later online: the fresh summary comes on the connection's gain, and the server's numbers win
  // while a cohort it dropped keeps its cached number.
  auto next = ScriptedSummary();
  // Assigning the whole object drops "new_chain_generator" from the reply; changing one entry
  // would have left it in and proved nothing about the cached number.
  next["abTests"] = {{"deficit", 3}};
  rig.standIn.SetSummary(next);
  // It comes back on its former port, because the running modules still hold the address they were
  // started with.
  rig.standIn.Start(rig.standIn.Port());
  int received = 0;
  // Subscribed before the connection is checked, so the arrival cannot be missed and the count of
  // exactly one also shows that it is announced once.
  auto sub = rig.summary->SummaryReceivedEvent.Subscribe([&] { ++received; });
  ASSERT_TRUE(rig.Run(rig.starter->backendServer()->ForceCheckConnection()));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!rig.summary->SummaryReceived() && std::chrono::steady_clock::now() < end) rig.Step();
  EXPECT_EQ(received, 1);
  // The cache had 2 for "deficit" and 1 for "new_chain_generator". The reply brings 3 for the
  // first and nothing for the second, so the merged result is 3 and 1.
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 3);
  EXPECT_EQ(rig.summary->GetCohort("new_chain_generator"), 1);
}

TEST(Summary, AnUnreadableSummaryIsAFailedRequestAndKeepsTheCache) {
  SummaryRig rig;
  rig.standIn.SetSummary(ScriptedSummary());
  ASSERT_TRUE(rig.Start());
  // Taken once, before the loop, so that the second and third failures are compared with the good
  // start's cache and not with what the failure before them left.
  const std::string cached = Preferences::GetString(BundlesSummaryManager::SUMMARY_CACHE_PREFS_KEY);
  // Three ways to fail: text that is not JSON, valid JSON that is an array where an object is
  // expected, and an HTTP error.
  for (const Fault& fault :
       {Fault{FaultKind::MalformedJson}, Fault{FaultKind::Body, 200, "[1, 2]"}, Fault{FaultKind::Status, 500}}) {
    // Without a count the fault is used up by one request, so each start needs its own.
    rig.standIn.InjectFault("summary", fault);
    ASSERT_TRUE(rig.Start());
    EXPECT_FALSE(rig.summary->SummaryReceived());
    EXPECT_EQ(rig.summary->GetCohort("deficit"), 2);
    auto cache = rig.Cache();
    // The bundle list is put back from the good copy first. After that a plain comparison of the
    // two documents shows a change in any other field.
    cache["assetBundles"] = nlohmann::json::parse(cached)["assetBundles"];
    EXPECT_EQ(cache, nlohmann::json::parse(cached)) << "only the cached bundle list is cleared";
  }
}

TEST(Summary, ALateSummaryDoesNotHoldTheStartAndIsTakenWhenItComes) {
  SummaryRig rig;
  rig.standIn.SetSummary(ScriptedSummary());
  ASSERT_TRUE(rig.Start());
  auto next = ScriptedSummary();
  // 4 differs from the cached 2, so the cohort's number alone tells which of the two summaries is
  // in force.
  next["abTests"] = {{"deficit", 4}};
  rig.standIn.SetSummary(next);
  rig.standIn.InjectFault("summary", Fault{FaultKind::Delay, 200, "", 1500});
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig.Start(0.3f));
  // The start may wait 0.3 s and the reply is held for 1.5 s. An end before 1.4 s therefore proves
  // that the start did not wait for the reply, with about a second to spare for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1400));
  EXPECT_TRUE(rig.summary->IsInitialized());
  EXPECT_FALSE(rig.summary->SummaryReceived());
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 2) << "the cache's number while the reply is out";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!rig.summary->SummaryReceived() && std::chrono::steady_clock::now() < end) rig.Step();
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 4);
}

TEST(Summary, CohortsOfTheWrongTypeOrOutOfRangeAreLeftOut) {
  SummaryRig rig;
  auto s = ScriptedSummary();
  // Three entries break one rule each: a negative number, a number written as text, and one that
  // is too large. The fourth is good and must survive beside them, so a bad entry costs itself and
  // not the whole table.
  s["abTests"] = {{"deficit", -5}, {"new_chain_generator", "2"}, {"big", 99999}, {"fine", 2}};
  s["viralData"]["friendsAmount"] = -3;
  s["countryCode"] = "../../x";
  rig.standIn.SetSummary(s);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.summary->SummaryReceived());
  EXPECT_EQ(rig.summary->GetCohort("fine"), 2);
  // 0 is also what an unknown cohort gives, so a rejected number puts the player in the control
  // group.
  for (const char* name : {"deficit", "new_chain_generator", "big"}) EXPECT_EQ(rig.summary->GetCohort(name), 0) << name;
  EXPECT_EQ(rig.summary->Summary().viralData.friendsAmount, 0);
  EXPECT_FALSE(Preferences::HasKey("CountryCode"));
}

TEST(Summary, RemoteCohortsFillTheGapsAtStartAndAtEveryUpdateAndTheServersNumbersWin) {
  SummaryRig rig;
  auto s = ScriptedSummary();
  s["abTests"] = {{"deficit", 2}, {"ab_test_name_both", 1}};
  rig.standIn.SetSummary(s);
  // Each name tries one rule. " 4 " is read as 4, "9" loses to the server's 1, and "two", "5000"
  // and "-1" are rejected. "deficit" lacks the prefix, so its 7 is not taken.
  rig.remote = {{"ab_test_name_ngrow_notifications", "3"},
                {"ab_test_name_spaced", " 4 "},
                {"ab_test_name_both", "9"},
                {"ab_test_name_word", "two"},
                {"ab_test_name_huge", "5000"},
                {"ab_test_name_negative", "-1"},
                {"deficit", "7"}};
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.summary->SummaryReceived());
  // The whole map is compared, so a rejected name that slipped in would fail the test as surely as
  // a missing one.
  const std::map<std::string, int32_t> expected = {
      {"deficit", 2}, {"ab_test_name_both", 1}, {"ab_test_name_ngrow_notifications", 3}, {"ab_test_name_spaced", 4}};
  EXPECT_EQ(rig.summary->Summary().abTests, expected) << "a whole number in range, under the prefix, fills a gap only";
  EXPECT_EQ(rig.Cache()["abTests"], nlohmann::json(expected));

  // An update later in the run adds what it brings new, and keeps what the summary has.
  rig.remote["ab_test_name_late"] = "2";
  rig.remote["ab_test_name_ngrow_notifications"] = "5";
  // No frame is stepped between this call and the checks, so the new cohorts have to be merged and
  // cached within the event itself. "ngrow_notifications" already has 3 from the start and so
  // ignores the 5.
  rig.remoteUpdated.Invoke();
  EXPECT_EQ(rig.summary->GetCohort("ab_test_name_late"), 2);
  EXPECT_EQ(rig.summary->GetCohort("ab_test_name_ngrow_notifications"), 3);
  EXPECT_EQ(rig.Cache()["abTests"]["ab_test_name_late"], 2) << "written at once";

  // Offline, a first start has only the remote cohorts.
  SummaryRig offline;
  // Building this second rig has put its own, still empty preferences in use, so the first rig's
  // cache cannot supply any cohort. The first rig is not stepped again after this point.
  offline.standIn.Stop();
  offline.remote = {{"ab_test_name_first", "2"}};
  ASSERT_TRUE(offline.Start());
  EXPECT_FALSE(offline.summary->SummaryReceived());
  EXPECT_EQ(offline.summary->GetCohort("ab_test_name_first"), 2);
  EXPECT_EQ(offline.summary->GetCohort("deficit"), 0);
}

TEST(Summary, TheAttributionsDataAsksAgainWhileNoSummaryCameAndOnlyThen) {
  SummaryRig rig;
  rig.standIn.SetSummary(ScriptedSummary());
  rig.standIn.InjectFault("summary", Fault{FaultKind::Status, 500});
  ASSERT_TRUE(rig.Start());
  ASSERT_FALSE(rig.summary->SummaryReceived());
  ASSERT_EQ(rig.standIn.ExchangesOf("summary").size(), 1u);

  // Stored before the event is raised, so that a handler that reads the preference finds the data
  // already there.
  Preferences::SetString("CONVERSION_DATA", R"({"af_status":"Non-organic","media_source":"ads_net","campaign":"spring"})");
  rig.conversionData.Invoke(Preferences::GetString("CONVERSION_DATA"));
  ASSERT_TRUE(RealTime::StepUntil([&] { return rig.summary->SummaryReceived(); }, [&] { rig.Step(); }, 5000));
  const auto seen = rig.standIn.ExchangesOf("summary");
  ASSERT_EQ(seen.size(), 2u);
  // The second request is the one to look at: the first went out before any attribution was
  // stored. "media_source" arrives as mediaSource and "campaign" as campaignId.
  const auto body = nlohmann::json::parse(seen[1].body);
  EXPECT_EQ(body["mediaSource"], "ads_net");
  EXPECT_EQ(body["campaignId"], "spring");
  EXPECT_EQ(rig.summary->GetCohort("deficit"), 2);

  // With a summary received, later data asks nothing more.
  rig.conversionData.Invoke(Preferences::GetString("CONVERSION_DATA"));
  // That nothing is sent can only be seen by waiting: 30 frames of 1/60 s give a mistaken request
  // half a second of engine time to go out.
  for (int i = 0; i < 30; ++i) rig.Step();
  EXPECT_EQ(rig.standIn.ExchangesOf("summary").size(), 2u);
}

TEST(Summary, APlayerInRussianOrPayingByCardKeepsTheMakersSupportPageForBothAddresses) {
  // The addresses are static and shared by the whole process, so they are reset before the test
  // and again after it.
  Corvanta::Support::DeskHelper::Reset();
  Corvanta::Support::DeskHelper::SetAddresses("https://help.example/{0}/", "https://support.maker.example/", "");
  struct Case {
    bool makersPage;
    const char* support;
    bool deleteKept;
  };
  // In the first case the summary's support address is stored and its unopenable delete address is
  // not. In the second the maker's page replaces both, so a delete address is stored although the
  // summary offered no usable one.
  for (const Case c : {Case{false, "https://support.example/", false}, Case{true, "https://support.maker.example/", true}}) {
    SCOPED_TRACE(c.makersPage);
    SummaryRig rig;
    rig.makersSupportPage = c.makersPage;
    rig.standIn.SetSummary(ScriptedSummary());
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.summary->SummaryReceived());
    EXPECT_EQ(Preferences::GetString("supportUrl"), c.support);
    EXPECT_EQ(Preferences::HasKey("deleteUrl"), c.deleteKept);
    if (c.deleteKept) {
      EXPECT_EQ(Preferences::GetString("deleteUrl"), c.support);
    }
  }
  Corvanta::Support::DeskHelper::Reset();
}

TEST(StartGates, OnlyHttpsAndStorePagesMayBeOpened) {
  using Corvanta::Core::Summary::IsOpenableAddress;
  // The scheme is compared without regard to case, and the two store schemes are accepted beside
  // https.
  for (const char* yes : {"https://x.example/", "HTTPS://x.example/", "market://details?id=1", "itms-apps://apps/1"})
    EXPECT_TRUE(IsOpenableAddress(yes)) << yes;
  for (const char* no :
       {"http://x.example/", "javascript:alert(1)", "file:///etc/passwd", "https://", "", " https://x/", "xhttps://x/"})
    EXPECT_FALSE(IsOpenableAddress(no)) << no;
}

// The gates read the summary as it stands at start.
TEST(StartGates, ABanHoldsWhileItsTimeIsAheadOrForEver) {
  SummaryRig rig;
  rig.standIn.Stop();
  ASSERT_TRUE(rig.Start());
  // The time is handed to IsBanned, so the cases are the same whatever the clock says.
  const int64_t now = 1'700'000'000'000;
  struct Case {
    std::optional<int64_t> until;
    bool banned;
  };
  // No Ban action, -1 for a ban without end, 0 and a time just past for none, and a minute ahead
  // for a running one. The order matters too: 0 follows -1, so a ban must disappear when the next
  // summary is handled.
  for (const Case& c : std::vector<Case>{{std::nullopt, false}, {-1, true}, {0, false}, {now - 1, false}, {now + 60000, true}}) {
    nlohmann::json s{{"actions", nlohmann::json::array()}};
    if (c.until) s["actions"].push_back({{"action", "Ban"}, {"data", {{"untilTimestamp", *c.until}}}});
    rig.summary->HandleSummaryActions(s.dump());
    EXPECT_EQ(BanManager::IsBanned(rig.summary, now), c.banned) << (c.until ? *c.until : 999);
  }
}

TEST(StartGates, AnUpdateIsForcedOnlyBelowAReadableMinimumVersion) {
  SummaryRig rig;
  rig.standIn.Stop();
  ASSERT_TRUE(rig.Start());
  struct Case {
    const char* installed;
    const char* minimum;
    bool forced;
  };
  // A part that is missing ranks below 0, so 2.5 is older than 2.5.0 but not the other way round.
  // The build in brackets is ignored, and parts compare as numbers: 1.10 is newer than 1.9. A
  // minimum with one part, with five, or with a number past 32 bits is unreadable and forces
  // nothing, even where it looks higher than 1.0.
  for (const Case& c : std::vector<Case>{{"2.5", "2.5.0", true},
                                         {"2.5.0", "2.5", false},
                                         {"1.3.7 (1234)", "1.3.8", true},
                                         {"1.3.7 (1234)", "1.3.7", false},
                                         {"1.10", "1.9", false},
                                         {"1.9", "1.10", true},
                                         {"1.0", "2", false},
                                         {"1.0", "1.2.3.4.5", false},
                                         {"1.0", "99999999999.1", false}}) {
    nlohmann::json s{
        {"actions", {{{"action", "ClientVersions"}, {"data", {{"minVersion", c.minimum}, {"storeUrl", "market://x"}}}}}}};
    rig.summary->HandleSummaryActions(s.dump());
    EXPECT_EQ(ForceUpdateManager::UpdateRequired(rig.summary, c.installed).has_value(), c.forced)
        << c.installed << " against " << c.minimum;
  }
  // The last case's ClientVersions is replaced by an empty list, and the installed version is very
  // low, so an update would show if any minimum were left.
  rig.summary->HandleSummaryActions(R"({"actions": []})");
  EXPECT_FALSE(ForceUpdateManager::UpdateRequired(rig.summary, "0.0.1").has_value()) << "no ClientVersions: no update";
}

}  // namespace
}  // namespace Tillbrook::Game
