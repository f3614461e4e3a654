// The platform's remote configuration and push messages against its stand-in, the support desk's
// links and the country look-up against theirs, and the app rater's rules.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/TimeManager.h"
#include "platform/engine/LogListeners.h"
#include "platform/engine/Routine.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/GeoIp.h"
#include "platform/storage/Files.h"
#include "server/BackendServer.h"
#include "services/AppRater.h"
#include "services/PushMessages.h"
#include "services/RemoteConfig.h"
#include "services/SupportDesk.h"
#include "src/core/AppTestSupport.h"

namespace {

using namespace Corvanta;
using Platform::AppServices::LocalAppPlatform;
using Platform::AppServices::PlatformScript;

// Runs frames in real time until `done` (the stand-ins answer from a worker thread).
template <class F>
bool StepUntil(AppTest::World& world, F done, int limitMs = 3000) {
  // The limit counts only the sleeps, so 3000 ms means at most 600 frames, and the real wait is
  // longer by the time the frames take. A frame runs before each check, so a condition that
  // already holds still costs one step.
  for (int waited = 0; waited < limitMs; waited += 5) {
    world.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Collects log lines as "area message" for as long as it lives. The listener captures this, so the
// tap must not be copied or moved, and it has to exist before the action whose log line a test
// expects.
struct LogTap {
  std::vector<std::string> lines;
  // Declared after lines, so the vector is already built when the first message can arrive.
  uint64_t id = Platform::AddLogListener([this](Platform::LogLevel, std::string_view area, std::string_view message) {
    lines.push_back(std::string(area) + " " + std::string(message));
  });
  ~LogTap() { Platform::RemoveLogListener(id); }
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// One start of the platform's modules over a data folder, the remote server's values in a file.
struct PlatformStart {
  // Destroyed last of these members, since it is declared first; the scene tree has already gone
  // by then, in the destructor's body.
  AppTest::World world;
  std::filesystem::path dir;
  std::shared_ptr<LocalAppPlatform> sdk;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("App");
  Firebase::FirebaseManager* firebase = nullptr;
  Firebase::RemoteConfigManager* remote = nullptr;
  std::vector<std::string> events;
  // Config class -> the JSON texts applied to it, in order.
  std::map<std::string, std::vector<std::string>> applied;
  int updates = 0;

  // Wires both modules to one local platform whose state lives in AppPlatform.json in the folder.
  // A second PlatformStart over the same folder therefore acts as the next start of the same
  // installation.
  PlatformStart(const std::filesystem::path& folder, PlatformScript script, Firebase::RemoteConfigValuesList list) : dir(folder) {
    sdk = std::make_shared<LocalAppPlatform>(std::move(script), dir / "AppPlatform.json",
                                             [] { return Tillbrook::Game::TimeManager::Now(); });
    firebase = root->AddComponent<Firebase::FirebaseManager>();
    firebase->Configure({sdk, [this](const Analytics::HACustomEvent& e) { events.push_back(e.name()); },
                         [] { return Tillbrook::Game::TimeManager::Now(); }, false});
    remote = root->AddComponent<Firebase::RemoteConfigManager>();
    Firebase::RemoteConfigManager::Services s;
    s.firebase = firebase;
    s.valuesList = [list] { return std::optional(list); };
    // Stands in for writing a config: an empty return means success, any other text is the error.
    // Successful texts are kept per class, so a test can see both what was applied and what was
    // applied last.
    s.overwrite = [this](const std::string& name, const std::string& json) -> std::string {
      if (name == "NoSuchConfig") return "Type (" + name + ") is null";
      applied[name].push_back(json);
      return {};
    };
    remote->Configure(std::move(s));
    remote->OnUpdate.Add([this] { ++updates; });
  }
  // The remote module starts only after the Firebase module has finished, since it works through
  // it. Finished does not mean usable: the wait also succeeds when the platform's dependencies are
  // missing. One frame is then enough for the remote module's own start, because it does not wait
  // for its fetch.
  void Start() {
    firebase->StartRoutine(firebase->Init());
    EXPECT_TRUE(StepUntil(world, [&] { return firebase->IsInitialized(); }));
    remote->StartRoutine(remote->Init());
    world.Step();
  }
  ~PlatformStart() { Platform::SceneObject::Destroy(root.get()); }
};

// A folder named by the steady clock's tick count, deleted with its contents at the end. Declare
// it before anything that keeps files in it, so that it is destroyed after them.
struct TempDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tb-device-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// One plain value and two that carry the name of the config class they overwrite. The caller picks
// the class of the first, so a failure there can be checked against the second, which follows it
// in the list.
Firebase::RemoteConfigValuesList TwoJsonValues(const std::string& firstConfig) {
  Firebase::RemoteConfigValuesList list;
  // Zero hours means no fetched value counts as fresh, so each start asks the server again.
  list.CacheExpirationTimeInHours = 0;
  list.RemoteConfigValues = {{"ab_test_name_ngrow_notifications", "1", false, ""},
                             {"config_first", "{}", true, firstConfig},
                             {"config_second", "{}", true, "LevelRepeatConfig"}};
  return list;
}

TEST(RemoteConfig, RemoteValuesOverwriteTheirConfigsAndServeOfflineAtTheNextStart) {
  TempDir dir;
  const auto server = dir.path / "server.json";
  ASSERT_TRUE(Platform::WriteFileAtomic(
      server, R"({"config_second": {"repeatFromLevel": 12}, "ab_test_name_ngrow_notifications": "2"})"));
  {
    PlatformScript script;
    script.remoteValuesFile = server;
    // The short delay leaves room to see the default value before the fetched one replaces it.
    script.fetchDelayMs = 10;
    PlatformStart start(dir.path, script, TwoJsonValues("LevelRepeatConfig"));
    start.Start();
    EXPECT_TRUE(start.remote->IsInitialized()) << "the start does not wait for the fetch";
    EXPECT_EQ(start.remote->GetValue("config_second"), "{}") << "the default until a fetch brings another";
    ASSERT_TRUE(StepUntil(start.world, [&] { return start.updates == 1; }));
    EXPECT_EQ(start.events, std::vector<std::string>{"firebaseInitialized"});
    // The file holds a space after the colon and the value comes back without it: the JSON is
    // written out anew, so texts must be compared in this compact form.
    EXPECT_EQ(start.remote->GetValue("config_second"), R"({"repeatFromLevel":12})");
    EXPECT_EQ(start.applied["LevelRepeatConfig"].back(), R"({"repeatFromLevel":12})");
    EXPECT_EQ(start.remote->GetValue("ab_test_name_ngrow_notifications"), "2");
    EXPECT_EQ(start.remote->GetKeys("ab_test_"), std::vector<std::string>{"ab_test_name_ngrow_notifications"});
  }
  // Offline: the fetch fails, no update; the values activated before still serve.
  std::filesystem::remove(server);
  // The same path as before, now with no file behind it, is what makes the fetch fail.
  PlatformScript unreachable;
  unreachable.remoteValuesFile = server;
  PlatformStart offline(dir.path, unreachable, TwoJsonValues("LevelRepeatConfig"));
  // The tap is in place before Start, or the failure could be logged before anyone listens.
  LogTap log;
  offline.Start();
  ASSERT_TRUE(StepUntil(offline.world, [&] { return log.Has("FetchComplete was unsuccessful"); }));
  // A few more frames after the failure, so an update raised late would still be counted.
  offline.world.Step(5);
  EXPECT_EQ(offline.updates, 0);
  EXPECT_EQ(offline.remote->GetValue("config_second"), R"({"repeatFromLevel":12})");
  ASSERT_FALSE(offline.applied["LevelRepeatConfig"].empty());
  EXPECT_EQ(offline.applied["LevelRepeatConfig"].back(), R"({"repeatFromLevel":12})")
      << "the values kept from the last fetch overwrite their config at the start";
  // This platform object is new and counts from zero, so the one read is the failed attempt of
  // this start.
  EXPECT_EQ(offline.sdk->serverReads(), 1) << "the server was asked again: the cache's age was 0 hours";
}

TEST(RemoteConfig, AnUnknownConfigTypeStopsTheValuesAfterItAndTheUpdateIsStillRaised) {
  TempDir dir;
  const auto server = dir.path / "server.json";
  ASSERT_TRUE(Platform::WriteFileAtomic(server, R"({"config_second": {"repeatFromLevel": 12}})"));
  PlatformScript script;
  script.remoteValuesFile = server;
  // The unknown class sits on config_first, ahead of the value the server really delivers.
  PlatformStart start(dir.path, script, TwoJsonValues("NoSuchConfig"));
  LogTap log;
  start.Start();
  ASSERT_TRUE(StepUntil(start.world, [&] { return start.updates == 1; }));
  EXPECT_TRUE(log.Has("Type (NoSuchConfig) is null"));
  // config_second was fetched with 12 and its class is known, so only the stop at the entry before
  // it keeps this map empty.
  EXPECT_TRUE(start.applied.empty()) << "the value after the failure is not applied";
}

TEST(RemoteConfig, WithThePlatformMissingTheStartEndsAndEveryReaderGetsNothing) {
  TempDir dir;
  PlatformScript script;
  script.dependencies = Platform::AppServices::DependencyStatus::UnavailableMissing;
  PlatformStart start(dir.path, script, TwoJsonValues("LevelRepeatConfig"));
  // Start's own check passes here too: the Firebase module reports itself initialized although it
  // is not available.
  start.Start();
  start.world.Step(10);
  EXPECT_TRUE(start.remote->IsInitialized());
  EXPECT_FALSE(start.firebase->IsAvailable());
  EXPECT_EQ(start.remote->GetValue("ab_test_name_ngrow_notifications"), "");
  // Not even the listed defaults are handed out, whatever prefix is asked for.
  EXPECT_TRUE(start.remote->GetKeys("").empty());
  EXPECT_EQ(start.updates, 0);
  // The dependency check is the only call to reach the platform; no fetch and no event setup
  // follows it.
  EXPECT_EQ(start.sdk->calls(), std::vector<std::string>{"CheckAndFixDependenciesAsync"});
}

// Adds the push module to the same scene root, so the base class's destructor takes it down with
// the others.
struct PushStart : PlatformStart {
  Notifications::FirebaseCloudMessageManager* push = nullptr;
  std::vector<Analytics::HACustomEvent> sent;
  Notifications::PushNotificationSettings settings;
  PushStart(const std::filesystem::path& folder, PlatformScript script, Firebase::RemoteConfigValuesList list)
      : PlatformStart(folder, std::move(script), std::move(list)) {
    push = root->AddComponent<Notifications::FirebaseCloudMessageManager>();
    // The settings are read through a callback when the module asks, so a test may change them
    // after construction as long as it does so before StartPush.
    push->Configure(
        {firebase, remote, [this] { return settings; }, [this](const Analytics::HACustomEvent& e) { sent.push_back(e); }, {}});
  }
  // The push module is given both the Firebase and the remote module, so those two are started
  // first.
  void StartPush() {
    Start();
    push->StartRoutine(push->Init());
    world.Step();
  }
  // Picks the token reports out of everything sent, in sending order. An event of that name must
  // carry its token as a string, or std::get throws.
  std::vector<std::string> Tokens() const {
    std::vector<std::string> out;
    for (const auto& e : sent)
      if (e.name() == "push_token") out.push_back(std::get<std::string>(*e.Find("push_token")));
    return out;
  }
};

TEST(PushMessages, TheStoredTokenIsReportedOncePerRunAndALaterOneWaitsForTheNextStart) {
  TempDir dir;
  PlatformScript script;
  script.pushToken = "token-A";
  script.tokenDelayMs = 10;
  // Outlives the block below, so the lines logged during shutdown are searched for the tokens as
  // well.
  LogTap log;
  {
    PushStart first(dir.path, script, {});
    first.StartPush();
    ASSERT_TRUE(StepUntil(first.world, [&] { return first.Tokens().size() == 1; }));
    EXPECT_EQ(first.Tokens(), std::vector<std::string>{"token-A"});
    // Delivered directly, without a frame: the checks after it see the token stored in the
    // preferences but not reported, because this run has already sent token-A.
    first.sdk->ReceiveToken("token-B");
    EXPECT_EQ(first.Tokens().size(), 1u) << "one report per run";
    EXPECT_EQ(first.world.prefs->GetString("FCM_TOKEN_KEY", ""), "token-B");
    ASSERT_FALSE(first.sent.empty());
    // The enabled state goes out first; the token follows later, after its scripted delay.
    EXPECT_EQ(first.sent.front().name(), "pushNotificationEnabled");
    EXPECT_EQ(std::get<bool>(*first.sent.front().Find("value")), true);
  }
  EXPECT_FALSE(log.Has("token-A"));
  EXPECT_FALSE(log.Has("token-B")) << "a push token never reaches a log line";
}

TEST(PushMessages, ALongTokenIsAlsoSentInTwoPieces) {
  // The two sides of the limit: 100 characters go out whole as a single parameter, while 101 add a
  // piece of 100 and a piece of 1 beside the whole token.
  for (size_t length : {size_t{100}, size_t{101}}) {
    TempDir dir;
    PushStart start(dir.path, {}, {});
    const std::string token(length, 'x');
    // Called without starting any module, as sending needs nothing beyond the event callback from
    // Configure.
    start.push->SendToken(token);
    ASSERT_EQ(start.sent.size(), 1u);
    const auto& e = start.sent[0];
    EXPECT_EQ(std::get<std::string>(*e.Find("push_token")), token);
    if (length == 100) {
      EXPECT_EQ(e.map().size(), 1u);
    } else {
      EXPECT_EQ(std::get<std::string>(*e.Find("push_token_0")), std::string(100, 'x'));
      EXPECT_EQ(std::get<std::string>(*e.Find("push_token_1")), "x");
    }
  }
}

TEST(PushMessages, TheTestGroupFollowsTheRemoteValueAndAFailedPlatformCallCountsAsDisabled) {
  // Remote value and expected group. "abc" belongs to no group, and the check below treats a
  // property that was never set as an empty group.
  const std::vector<std::pair<std::string, std::string>> table{{"1", "local"}, {"2", "ngrow"}, {"abc", ""}};
  for (const auto& [value, group] : table) {
    TempDir dir;
    PlatformScript script;
    script.notificationsQueryFails = true;
    Firebase::RemoteConfigValuesList list;
    // The value under test is given as the listed default, so the group can be chosen without
    // waiting for a fetch.
    list.RemoteConfigValues = {{"ab_test_name_ngrow_notifications", value, false, ""}};
    PushStart start(dir.path, script, list);
    start.settings.IsRemotePushNotificationEnabled = false;
    start.StartPush();
    const auto& properties = start.sdk->userProperties();
    auto it = properties.find("ngrow_test_group");
    EXPECT_EQ(it == properties.end() ? std::string() : it->second, group) << value;
    // The single event is the enabled report. It says false because the platform query is scripted
    // to fail.
    ASSERT_EQ(start.sent.size(), 1u) << "no token with remote pushes off";
    EXPECT_EQ(std::get<bool>(*start.sent[0].Find("value")), false);
  }
}

// ---- the support desk ----

struct Desk {
  // The helper's state is static and shared by the whole test program, so it is reset both before
  // and after each use. The {0} in the address takes the language section, here giving /hc/de/.
  Desk() {
    Support::DeskHelper::Reset();
    Support::DeskHelper::SetAddresses("https://help.tillbrook.example/hc/{0}/", "", "");
    Support::DeskHelper::SetLanguageSection([] { return std::string("de"); });
  }
  ~Desk() { Support::DeskHelper::Reset(); }
};

Support::ZendeskData Data() {
  Support::ZendeskData d;
  d.version = "1.2.0";
  d.socialNet = "none";
  // Written with a capital on purpose: the link is expected to carry it in lower case, as
  // hvos=android.
  d.OS = "Android";
  d.appName = "tb-android";
  return d;
}

TEST(SupportDesk, TheLinkCarriesItsTagsInOrderWithEveryValueEncoded) {
  Desk desk;
  Support::DeskHelper::SetUserId("42");
  EXPECT_EQ(Support::DeskHelper::GenerateNewReportUrl(Data()),
            "https://help.tillbrook.example/hc/de/requests/new?hvgt=tb-android&hvgv=1.2.0&hvpl=none&hvos=android&hvpt=0&hvid=42");
  auto noSocial = Data();
  noSocial.socialNet = "";
  // rfind with position 0 tests for a prefix. With an empty social net the hvpl tag is left out
  // altogether instead of being sent without a value.
  EXPECT_EQ(Support::DeskHelper::GenerateRequestParams(noSocial).rfind("?hvgt=tb-android&hvgv=1.2.0&hvos=android", 0), 0u);

  // Hostile values stay values: none adds a parameter, ends the query or changes the address.
  const std::vector<std::pair<std::string, std::string>> hostile{
      {"42&hvpt=1", "42%26hvpt%3D1"},       {"a b", "a%20b"}, {"#frag", "%23frag"}, {"../../admin", "..%2F..%2Fadmin"},
      {"x\r\nSet: y", "x%0D%0ASet%3A%20y"}, {"ü", "%C3%BC"},  {"?q=1", "%3Fq%3D1"}, {"%41", "%2541"},
      {"<script>", "%3Cscript%3E"}};
  // Each value travels by three routes at once: the payment type, the user id and an additional
  // entry whose own key also needs encoding, note&x becoming note%26x.
  for (const auto& [value, encoded] : hostile) {
    Support::DeskHelper::SetUserId(value);
    Support::DeskHelper::SetPaymentType(value);
    auto data = Data();
    data.additionalData = std::map<std::string, std::string>{{"note&x", value}};
    const std::string query = Support::DeskHelper::GenerateRequestParams(data);
    // The closing & is part of the search, so the encoded text must be the whole value.
    // "42&hvpt=1" has to appear as 42%26hvpt%3D1 and then end.
    EXPECT_NE(query.find("&hvptt=" + encoded + "&"), std::string::npos) << query;
    EXPECT_NE(query.find("&hvid=" + encoded + "&"), std::string::npos) << query;
    EXPECT_NE(query.find("&note%26x=" + encoded), std::string::npos) << query;
    // One question mark only, the one that opens the query; those inside values must have become
    // %3F.
    EXPECT_EQ(std::count(query.begin(), query.end(), '?'), 1) << query;
    EXPECT_EQ(query.find_first_of("# \r\n<>"), std::string::npos) << query;
  }
  // The language section comes from the texts: it cannot leave the help centre either.
  Support::DeskHelper::SetLanguageSection([] { return std::string("../../evil?x="); });
  // The dots survive but the slashes turn into %2F, so the text stays a single path segment under
  // /hc/.
  EXPECT_EQ(Support::DeskHelper::GenerateNewReportUrl(Data()).rfind(
                "https://help.tillbrook.example/hc/..%2F..%2Fevil%3Fx%3D/requests/new?", 0),
            0u);
  // A stored address that is no web page is not followed.
  auto local = Data();
  // A url in the data is used as the address, but only with a web scheme; otherwise the result is
  // empty and there is nothing to open.
  local.url = "file:///etc/";
  EXPECT_EQ(Support::DeskHelper::GenerateNewReportUrl(local), "");
}

TEST(SupportDesk, TheUpdaterTakesThePlayersIdAtStartAndFromEveryLaterRegistrationAsSharedWithTheDesk) {
  Desk desk;
  AppTest::World world;
  auto root = Platform::SceneObject::Create("App");
  Tillbrook::Game::BackendServer server;
  std::string profileId;
  bool agreed = true;
  Support::ZenDeskUpdater& updater = *root->AddComponent<Support::ZenDeskUpdater>();
  // In order: the profile's id, the purchases, the clock, the server, and the filter that decides
  // what the desk may see. The filter captures agreed by reference, so consent can change between
  // registrations.
  updater.Configure({[&] { return profileId; }, [] { return std::vector<Support::CompletedPurchase>{}; },
                     [] { return int64_t{0}; }, [&] { return &server; },
                     [&](const std::string& id) { return agreed ? id : std::string(); }});
  // A first start: the profile has no id yet, the registration comes after the start.
  updater.StartRoutine(updater.Init());
  world.Step();
  ASSERT_TRUE(updater.IsInitialized());
  EXPECT_EQ(Support::DeskHelper::UserId(), "");
  // The id is there without a frame in between: the updater reacts inside the registration call.
  server.SetAuthorization("u-7", "token");
  EXPECT_EQ(Support::DeskHelper::UserId(), "u-7");
  EXPECT_NE(Support::DeskHelper::GenerateNewReportUrl(Data()).find("&hvid=u-7"), std::string::npos);
  // A later login gives another id; a player who has not agreed to share it gives none.
  server.SetAuthorization("u-8", "token");
  EXPECT_EQ(Support::DeskHelper::UserId(), "u-8");
  agreed = false;
  // The refused id replaces u-8 with an empty one, so an id shared earlier does not linger in
  // later links.
  server.SetAuthorization("u-9", "token");
  EXPECT_EQ(Support::DeskHelper::UserId(), "");
  // Gone with the module: the facade's later registrations reach no updater.
  agreed = true;
  Platform::SceneObject::Destroy(root.get());
  world.Step();
  // Consent is given again and the server is still alive, so an updater that had stayed subscribed
  // would show up here as u-10.
  server.SetAuthorization("u-10", "token");
  EXPECT_EQ(Support::DeskHelper::UserId(), "");
}

TEST(SupportDesk, ThePayerTypeByTheLastThirtyWholeDays) {
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const int64_t now = 100 * kDay;
  struct Case {
    std::vector<Support::CompletedPurchase> purchases;
    std::string type;
  };
  // Purchases are added up: 4.99 and 0.99 make 5.98, a medium payer. The rows stand on both sides
  // of each boundary: 0.5 opens the first band, 25 and 60 open the last two, and 5.495 gets no
  // type. Age is cut to whole days, so 30 days and 23 hours still count as 30 and are included,
  // while 31 days are not.
  const std::vector<Case> cases{
      {{}, ""},
      {{{0.49, now}}, ""},
      {{{0.5, now}}, "rare_payer"},
      {{{5.49, now}}, "rare_payer"},
      {{{5.495, now}}, ""},
      {{{4.99, now}, {0.99, now - kDay}}, "medium_payer"},
      {{{24.99, now}}, "medium_payer"},
      {{{25, now}}, "hard_payer"},
      {{{59.99, now}}, "hard_payer"},
      {{{60, now}}, "super_hard_payer"},
      {{{60, now - 31 * kDay}}, ""},
      {{{60, now - 30 * kDay - 12 * 3600 * 1000}}, "super_hard_payer"},
      {{{60, now - 30 * kDay - 23 * 3600 * 1000}}, "super_hard_payer"},
  };
  // The index is printed on failure, since the rows have no names.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Support::PaymentTypeOf(cases[i].purchases, now), cases[i].type) << i;
}

struct CountryLookUp {
  AppTest::World world;
  std::shared_ptr<Platform::Web::LocalGeoIp> web = std::make_shared<Platform::Web::LocalGeoIp>(
      "https://echo.example/ip", "https://geo.example/ip/", "0123456789abcdef0123456789abcdef");
  std::vector<std::string> stored;
  std::unique_ptr<Support::CountryCodeManager> manager;
  explicit CountryLookUp(std::string key = "0123456789abcdef0123456789abcdef") {
    web->delayMs = 5;
    manager = std::make_unique<Support::CountryCodeManager>(Support::CountryCodeManager::Services{
        web, "https://echo.example/ip", "https://geo.example/ip/", key, [this](const std::string& c) { stored.push_back(c); }});
  }
  // The answers come later, so frames are run until the manager is no longer busy. A refused or
  // failed look-up must end this way too, or the wait runs into its limit.
  void Run() {
    manager->UpdateCountryCode();
    EXPECT_TRUE(StepUntil(world, [&] { return !manager->busy(); }));
  }
};

TEST(CountryCode, TheSignedLookUpStoresOnlyATwoLetterCode) {
  {
    CountryLookUp l;
    l.Run();
    EXPECT_EQ(l.stored, std::vector<std::string>{"DE"});
    // Two requests in a fixed order: the device first learns its public address, then asks for the
    // country of that address.
    EXPECT_EQ(l.web->calls(), (std::vector<std::string>{"Get ip-echo", "Get geo-ip"}));
  }
  // Path text, one letter, a letter with a digit, a country that is no object, text that is no
  // JSON, and no text at all. None may reach the store callback.
  const std::vector<std::string> bad{R"({"country":{"code":"../Sprites/x","name":"?"}})",
                                     R"({"country":{"code":"D","name":"?"}})",
                                     R"({"country":{"code":"D1","name":"?"}})",
                                     R"({"country":"DE"})",
                                     "not json",
                                     ""};
  for (const auto& answer : bad) {
    CountryLookUp l;
    l.web->countries["203.0.113.7"] = answer;
    l.Run();
    EXPECT_TRUE(l.stored.empty()) << answer;
  }
}

TEST(CountryCode, AFailedOrRefusedLookUpIsLoggedAndChangesNothing) {
  struct Case {
    std::string what;
    std::function<void(CountryLookUp&)> set;
    std::string logged;
  };
  // The first case fails before there is an address. In the second the request succeeds, but its
  // text only begins like an address and is turned down for what follows.
  const std::vector<Case> cases{
      {"echo down", [](CountryLookUp& l) { l.web->echoFails = true; }, "Error occurred while downloading: Cannot resolve"},
      {"an answer that is no address", [](CountryLookUp& l) { l.web->publicIp = "1.2.3.4/../../admin?"; }, "not an address"},
  };
  for (const auto& c : cases) {
    CountryLookUp l;
    c.set(l);
    // Created after the setup and before the run, so it holds only this look-up's lines.
    LogTap log;
    l.Run();
    EXPECT_TRUE(l.stored.empty()) << c.what;
    EXPECT_TRUE(log.Has(c.logged)) << c.what;
  }
  // Of the right length but different from the service's key, so it is the signature that fails
  // and not the form of the key.
  CountryLookUp wrongKey("ffffffffffffffffffffffffffffffff");
  LogTap log;
  wrongKey.Run();
  EXPECT_TRUE(wrongKey.stored.empty());
  EXPECT_TRUE(log.Has("403 Forbidden")) << "the service refuses a look-up signed with another key";
}

// ---- the app rater ----

struct RaterWorld {
  // The player data is read through a callback on each question and written back by setAttempts
  // and setRated, so a test can change it between calls and read the manager's effects from it.
  Corvanta::Rater::RaterPlayer player;
  bool online = true;
  int shown = 0;
  // The default configuration supplies the limits the tables below rely on. It is optional so that
  // a test can take it away.
  std::optional<Corvanta::Rater::AppRaterConfig> config = Corvanta::Rater::AppRaterConfig{};
  Corvanta::Rater::AppRaterManager manager;
  RaterWorld() {
    Corvanta::Rater::AppRaterManager::Services s;
    s.config = [this] { return config; };
    s.player = [this] { return player; };
    s.setAttempts = [this](int32_t n) { player.attempts = n; };
    s.setRated = [this] { player.rated = true; };
    s.online = [this] { return online; };
    // Only this one dialog name exists; asking for another would count as having no dialog.
    s.isAvailableDialog = [](const std::string& name) { return name == "AppRaterDialog"; };
    s.showDialog = [this](bool, const std::string&) { ++shown; };
    manager.Configure(std::move(s));
  }
};

TEST(AppRater, TheDayThresholdGrowsByTheIntervalsAndRepeatsTheLast) {
  const std::vector<int32_t> intervals{3, 3, 3, 7, 7, 14};
  // Running sums of the intervals: 3, then 3+3=6, up to 37 for all six. The seventh entry is 37
  // once more, and from there the last interval is added each time: 37+14=51, 51+14=65.
  const std::vector<int32_t> expected{3, 6, 9, 16, 23, 37, 37, 51, 65};
  for (int32_t n = 0; n < static_cast<int32_t>(expected.size()); ++n)
    EXPECT_EQ(Corvanta::Rater::AppRaterManager::DayThreshold(intervals, n), expected[static_cast<size_t>(n)]) << n;
}

TEST(AppRater, AsksByDaysCoinsConnectionAndWinChainOncePerRun) {
  struct Case {
    std::string what;
    int32_t playedDays, diffDays, attempts;
    int64_t coins;
    bool online, rated;
    int32_t chain;
    bool asked;
  };
  // The days that count are the played days less the difference: 8-6=2 misses the first threshold
  // of 3, while 9-6=3 meets it. The attempts choose the threshold, so one earlier ask needs 6 days
  // and six need 37. Coins must reach 5000 and the win chain 2.
  const std::vector<Case> cases{
      {"third day, rich, online, two wins", 3, 0, 0, 5000, true, false, 2, true},
      {"a win streak of one", 3, 0, 0, 5000, true, false, 1, false},
      {"a long streak", 3, 0, 0, 5000, true, false, 7, true},
      {"second day", 2, 0, 0, 5000, true, false, 2, false},
      {"one coin short", 3, 0, 0, 4999, true, false, 2, false},
      {"offline", 3, 0, 0, 5000, false, false, 2, false},
      {"many days in", 30, 0, 0, 5000, true, false, 2, true},
      {"went to the store before", 30, 0, 0, 5000, true, true, 2, false},
      {"an old player's count starts later", 8, 6, 0, 5000, true, false, 2, false},
      {"an old player on his third day", 9, 6, 0, 5000, true, false, 2, true},
      {"after one ask, day 5 of 6", 5, 0, 1, 5000, true, false, 2, false},
      {"after one ask, day 6", 6, 0, 1, 5000, true, false, 2, true},
      {"after six asks the sixth threshold again", 37, 0, 6, 5000, true, false, 2, true},
  };
  for (const auto& c : cases) {
    RaterWorld r;
    // The player's fields take the coins before the attempts, the other way round from the table's
    // columns.
    r.player = {c.playedDays, c.diffDays, c.coins, c.attempts, c.rated};
    r.online = c.online;
    EXPECT_EQ(r.manager.ShowByVictoryChain(c.chain), c.asked) << c.what;
    EXPECT_EQ(r.shown, c.asked ? 1 : 0) << c.what;
    EXPECT_EQ(r.player.attempts, c.attempts + (c.asked ? 1 : 0)) << c.what;
    // In the row with 30 days the first ask raises the threshold only to 6, so the days would
    // allow a second; the once-per-run rule alone refuses it.
    EXPECT_FALSE(r.manager.ShowByVictoryChain(c.chain)) << c.what << ": at most once per run";
  }
}

TEST(AppRater, TheMenuEntryNeedsOnlyTheDaysAndTheStoreEndsEveryAsk) {
  RaterWorld r;
  // Enough days but one coin short, which separates the two questions below.
  r.player = {3, 0, 4999, 0, false};
  EXPECT_FALSE(r.manager.IsAvailableToShow());
  EXPECT_TRUE(r.manager.IsAvailableForMenu()) << "coins are not asked of the menu entry";
  r.player.coins = 9000;
  // Numbers and the flag are all written as strings, the flag with a capital letter, and the text
  // is compared exactly.
  EXPECT_EQ(r.manager.GetContext(), R"({"online":"True","coins":"9000","schedule":"3","days":"3"})");
  EXPECT_TRUE(r.manager.ShowFromMenu());
  EXPECT_EQ(r.player.attempts, 0) << "an ask from the menu is not counted";
  int rated = 0;
  r.manager.OnRatedGame.Add([&] { ++rated; });
  // Raises OnRatedGame and marks the player as rated through setRated.
  r.manager.OnGameRated();
  EXPECT_EQ(rated, 1);
  EXPECT_TRUE(r.player.rated);
  EXPECT_FALSE(r.manager.IsAvailableForMenu());
  // A new run does not bring the question back: days, coins and connection would all allow it, but
  // the rated mark is kept with the player and not with the run.
  r.manager.ResetRun();
  EXPECT_FALSE(r.manager.IsAvailableToShow());
  // Without a configuration, or without the dialog, never.
  RaterWorld none;
  none.config.reset();
  // Days, coins and connection are all sufficient, so the refusals come from the absent
  // configuration alone.
  none.player = {30, 0, 9000, 0, false};
  EXPECT_FALSE(none.manager.IsAvailableToShow());
  EXPECT_FALSE(none.manager.IsAvailableForMenu());
}

}  // namespace
