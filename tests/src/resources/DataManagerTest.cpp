// The data module: the load of every storage with its catalogs and links, the per-launch duties
// (played days, install time of day, retention events, version), backups and the restore.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResourceTestSupport.h"
#include "core/PlatformPreferencesStore.h"
#include "core/TimeManager.h"
#include "data/DataEnvironment.h"
#include "data/JsonRestoreDataProxy.h"
#include "platform/codec/Ticks.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "resources/DataManager.h"

namespace Tillbrook::Testing {

using Tillbrook::Game::DataManager;
using Tillbrook::Game::Preferences;

constexpr std::int64_t kDayMs = 86400000;
// 2024-03-10 13:00:00 UTC
constexpr std::int64_t kNowMs = 1710075600000;

class FixedClock : public Tillbrook::Game::DeviceClock {
 public:
  std::int64_t nowMs = kNowMs;
  std::int64_t offsetSeconds = 0;
  int64_t UtcNowTicks() const override { return Platform::TicksFromUnixMs(nowMs); }
  int64_t LocalOffsetSeconds() const override { return offsetSeconds; }
};

class DataManagerTest : public ::testing::Test {
 protected:
  DataManagerTest() {
    engine.Scenes().LoadScene("Test");
    store = std::make_shared<Tillbrook::Game::PlatformPreferencesStore>(*prefs);
    Preferences::Use(store);
    Tillbrook::Game::TimeManager::SetDeviceClock(clock);
    Tillbrook::Game::DataEnvironment::SetClock([c = clock] { return c->nowMs; });
    Tillbrook::Game::DataEnvironment::SetLocalOffset([c = clock](std::int64_t) { return c->offsetSeconds * 1000; });
    WriteText(resources / "Config/Profile/1.json", R"({"Id":1,"coins":500,"selectedStepIndex":1})");
    WriteText(resources / "Config/RadevoLevelMap/1.json", R"({"Id":1,"TemplateName":"first"})");
    WriteText(resources / "Config/RadevoLevelMap/2.json", R"({"Id":2,"TemplateName":"second"})");
  }
  ~DataManagerTest() override {
    object.reset();
    Preferences::Use(nullptr);
    Tillbrook::Game::TimeManager::SetDeviceClock(nullptr);
    Tillbrook::Game::DataEnvironment::Reset();
  }

  DataManager* Start() {
    if (object) {
      Platform::SceneObject::Destroy(object.get());
      engine.Step(1.0f / 60.0f);
    }
    object = Platform::SceneObject::Create("Data");
    dm = object->AddComponent<DataManager>();
    dm->SetPrefs(prefs);
    dm->SetFolders(resources, dir.path() / "data");
    dm->SetAnalytics([this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); });
    dm->SetApplicationVersion("2.41.7");
    auto handle = dm->StartRoutine(dm->Init());
    EXPECT_TRUE(StepUntil(engine, [&] { return !handle.IsRunning(); }));
    return dm;
  }

  // A stored profile of a player who has played levels, installed `daysAgo` days before now.
  void StoreReturningProfile(std::int64_t daysAgo, std::int64_t lastPlayedDayTicks = 0) {
    nlohmann::ordered_json p;
    p["Id"] = 1;
    p["lastPlayedLevelIndex"] = 12;
    p["installTime"] = kNowMs - daysAgo * kDayMs;
    p["installTimeRounded"] = 5;
    p["lastPlayedDay"] = lastPlayedDayTicks;
    p["coins"] = 1234;
    prefs->SetString("UserProfile1", p.dump());
  }

  nlohmann::ordered_json Stored(const std::string& key) { return nlohmann::ordered_json::parse(prefs->GetString(key)); }

  Platform::Engine engine;
  TempDir dir;
  fs::path resources = dir.path() / "resources";
  std::shared_ptr<Platform::Prefs> prefs = std::shared_ptr<Platform::Prefs>(Platform::Prefs::OpenInMemory());
  std::shared_ptr<Tillbrook::Game::PlatformPreferencesStore> store;
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
  std::shared_ptr<Platform::SceneObject> object;
  DataManager* dm = nullptr;
  std::vector<std::string> events;
};

TEST_F(DataManagerTest, FirstLaunchMakesTheProfileFromTheCatalog) {
  object = Platform::SceneObject::Create("Data");
  auto* fresh = object->AddComponent<DataManager>();
  auto dummy = fresh->Profile();
  ASSERT_NE(dummy, nullptr);
  object.reset();
  Start();
  ASSERT_TRUE(dm->IsInitialized());
  auto profile = dm->Profile();
  EXPECT_NE(profile, dummy);
  EXPECT_EQ(profile->Id, 1);
  ASSERT_TRUE(prefs->HasKey("UserProfile1"));
  EXPECT_EQ(Stored("UserProfile1")["Id"], 1);
  EXPECT_EQ(dm->profilesDataCatalog()->Count(), 1u);
  EXPECT_EQ(dm->radevoLevelMapsDataCatalog()->Count(), 2u);
  // Every catalog map has its user record, linked.
  ASSERT_EQ(dm->GetAllMapData().size(), 2u);
  EXPECT_EQ(dm->GetAllMapData()[1]->Data->TemplateName, "second");
  EXPECT_EQ(dm->Roulettes()->Count(), 0u);
  // A new player sends no retention event; the install time of day is set.
  EXPECT_TRUE(events.empty());
  EXPECT_GT(profile->InstallTimeRounded(), 0);
  EXPECT_EQ(profile->PlayedDaysCount(), 1);
}

// The services above the data module, made by the factory it is handed: the content lookup once,
// the rules and the level progress at the end of every load, over the loaded profile.
struct RecordingServices : Tillbrook::Game::IDataServicesFactory {
  struct Content : Tillbrook::Game::ILevelContentService {
    std::vector<std::string>* log;
    explicit Content(std::vector<std::string>* l) : log(l) {}
    void Init() override { log->push_back("content ready"); }
  };
  struct Rules : Tillbrook::Game::ILearningRulesService {
    std::shared_ptr<Tillbrook::Game::UserProfileData> profile;
  };
  struct Progress : Tillbrook::Game::ILevelProgressService {
    std::shared_ptr<Tillbrook::Game::ILevelContentService> content;
    std::shared_ptr<Tillbrook::Game::ILearningRulesService> rules;
  };
  std::vector<std::string> log;
  std::shared_ptr<Tillbrook::Game::ILevelContentService> CreateLevelContentManager() override {
    log.push_back("content");
    return std::make_shared<Content>(&log);
  }
  std::shared_ptr<Tillbrook::Game::ILearningRulesService> CreateLearningRules(DataManager& data) override {
    log.push_back("rules");
    auto rules = std::make_shared<Rules>();
    rules->profile = data.Profile();
    return rules;
  }
  std::shared_ptr<Tillbrook::Game::ILevelProgressService> CreateLevelProgressManager(
      DataManager&, std::shared_ptr<Tillbrook::Game::ILevelContentService> content,
      std::shared_ptr<Tillbrook::Game::ILearningRulesService> rules) override {
    log.push_back("progress");
    auto progress = std::make_shared<Progress>();
    progress->content = std::move(content);
    progress->rules = std::move(rules);
    return progress;
  }
};

TEST_F(DataManagerTest, ServicesAreMadeOverTheLoadedProfileAtTheEndOfEveryLoad) {
  object = Platform::SceneObject::Create("Data");
  dm = object->AddComponent<DataManager>();
  auto services = std::make_shared<RecordingServices>();
  dm->SetServicesFactory(services);
  EXPECT_EQ(services->log, std::vector<std::string>{"content"}) << "the content lookup is made with the module";
  ASSERT_NE(dm->LevelContentManager(), nullptr);
  EXPECT_EQ(dm->LevelProgressManager(), nullptr) << "nothing over the profile before it is loaded";
  std::vector<std::string> seenAtServicesInit;
  dm->OnServicesInit.Add(
      [&](DataManager& d) { seenAtServicesInit.push_back(d.LevelProgressManager() ? "progress" : "no progress"); });
  dm->SetPrefs(prefs);
  dm->SetFolders(resources, dir.path() / "data");
  auto load = [&] {
    auto handle = dm->StartRoutine(dm->Init());
    ASSERT_TRUE(StepUntil(engine, [&] { return !handle.IsRunning(); }));
    ASSERT_TRUE(dm->IsInitialized());
  };
  load();
  EXPECT_EQ(services->log, (std::vector<std::string>{"content", "rules", "content ready", "progress"}));
  auto* rules = dynamic_cast<RecordingServices::Rules*>(dm->LearningRules().get());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->profile, dm->Profile()) << "the rules are over the loaded profile, not the dummy";
  EXPECT_EQ(rules->profile->Id, 1);
  auto* progress = dynamic_cast<RecordingServices::Progress*>(dm->LevelProgressManager().get());
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->content, dm->LevelContentManager());
  EXPECT_EQ(progress->rules, dm->LearningRules());
  EXPECT_EQ(seenAtServicesInit, std::vector<std::string>{"progress"});

  // A reload (as the cloud progress does) makes the rules and the progress anew, not the content.
  const auto firstProgress = dm->LevelProgressManager();
  const auto content = dm->LevelContentManager();
  dm->Destroy();
  load();
  EXPECT_EQ(services->log,
            (std::vector<std::string>{"content", "rules", "content ready", "progress", "rules", "content ready", "progress"}));
  EXPECT_NE(dm->LevelProgressManager(), firstProgress);
  EXPECT_EQ(dm->LevelContentManager(), content);
}

TEST_F(DataManagerTest, LoadsEveryStoredCollection) {
  StoreReturningProfile(2);
  prefs->SetString("UserRoulettes1", R"({"Id":1})");
  prefs->SetString("UserLevels1", R"({"Id":1,"progress":3})");
  prefs->SetString("UserLevels2", R"({"Id":2,"progress":0})");
  prefs->SetString("UserLevels4", R"({"Id":4,"progress":2})");  // after a gap: not read
  prefs->SetString("UserGlades1", R"({"Id":1,"starsProgress":7})");
  prefs->SetString("UserLevelMap1", R"({"Id":1})");
  Preferences::SetString("UserId", "player-77");
  Preferences::SetString("CountryCode", "DE");
  Start();
  ASSERT_TRUE(dm->IsInitialized());
  EXPECT_EQ(dm->Roulettes()->Count(), 1u);
  EXPECT_EQ(dm->Levels()->Count(), 2u);
  EXPECT_EQ(dm->Levels()->Get(1, false)->progress, 3);
  EXPECT_EQ(dm->Glades()->Get(1, false)->starsProgress, 7);
  EXPECT_EQ(dm->RadevoLevelMaps()->Count(), 2u);  // the stored one plus the one made for map 2
  auto profile = dm->Profile();
  EXPECT_EQ(profile->coins, 1234);
  EXPECT_EQ(profile->UserId(), "player-77");
  EXPECT_EQ(profile->CountryCode(), "DE");
  EXPECT_EQ(Stored("UserProfile1")["countryCode"], "DE");  // written at least once every start
}

TEST_F(DataManagerTest, RetentionEventTable) {
  struct Case {
    std::int64_t days;
    std::optional<std::int32_t> stored;  // "lastTrackedRetentionDay"
    const char* expected;                // nullptr: nothing sent, the key unchanged
  } cases[] = {
      {0, std::nullopt, "d0_retained"},
      {0, 0, nullptr},
      {1, 0, "d1_retained"},
      {3, 1, "d3_retained"},
      {3, 3, nullptr},
      {5, 3, "d5_retained"},
      {7, 5, "d7_retained"},
      {10, 7, "d10_retained"},
      {14, 10, "d14_retained"},
      {14, 20, nullptr},
      {2, 0, nullptr},
      {4, 0, nullptr},
      {6, 0, nullptr},
      {8, 0, nullptr},
      {9, 0, nullptr},
      {11, 0, nullptr},
      {12, 0, nullptr},
      {13, 0, nullptr},
      {15, 0, nullptr},
      {40, 0, nullptr},
  };
  Preferences::SetString("UserId", "u1");
  for (const auto& c : cases) {
    events.clear();
    StoreReturningProfile(c.days, Platform::TicksFromUnixMs(kNowMs));
    if (c.stored)
      Preferences::SetInt("lastTrackedRetentionDay", *c.stored);
    else
      Preferences::DeleteKey("lastTrackedRetentionDay");
    Start();
    if (c.expected) {
      EXPECT_EQ(events, (std::vector<std::string>{c.expected})) << c.days;
      EXPECT_EQ(Preferences::GetInt("lastTrackedRetentionDay", -1), c.days);
    } else {
      EXPECT_TRUE(events.empty()) << c.days;
      EXPECT_EQ(Preferences::HasKey("lastTrackedRetentionDay"), c.stored.has_value()) << c.days;
      if (c.stored) {
        EXPECT_EQ(Preferences::GetInt("lastTrackedRetentionDay", -1), *c.stored) << c.days;
      }
    }
  }
}

TEST_F(DataManagerTest, PlayedDaysAreCountedOnOneClock) {
  const std::int64_t today = Platform::TicksFromUnixMs(kNowMs);
  struct Case {
    std::int64_t lastPlayedMs;
    std::int64_t offsetSeconds;
    int added;
  } cases[] = {
      {kNowMs - kDayMs, 0, 1},
      {kNowMs - 3600000, 0, 0},                // earlier the same UTC day
      {kNowMs - 5 * 3600000, 12 * 3600, 0},    // east of UTC: the local date moved on, the UTC one did not
      {kNowMs - 14 * 3600000, -11 * 3600, 1},  // the previous UTC day
  };
  for (const auto& c : cases) {
    clock->offsetSeconds = c.offsetSeconds;
    StoreReturningProfile(1, Platform::TicksFromUnixMs(c.lastPlayedMs));
    nlohmann::ordered_json p = Stored("UserProfile1");
    p["playedDaysCount"] = 4;
    prefs->SetString("UserProfile1", p.dump());
    Start();
    EXPECT_EQ(dm->Profile()->PlayedDaysCount(), 4 + c.added) << c.lastPlayedMs;
    EXPECT_EQ(dm->Profile()->LastPlayedDay(), today);
  }
}

// Starts with the clock set back a day and returned count no day twice: the latest day played
// never moves back.
TEST_F(DataManagerTest, AClockSetBackAndReturnedCountsNoDayAgain) {
  const std::int64_t played = Platform::TicksFromUnixMs(kNowMs);
  StoreReturningProfile(10, played);
  nlohmann::ordered_json p = Stored("UserProfile1");
  p["playedDaysCount"] = 4;
  prefs->SetString("UserProfile1", p.dump());
  const struct {
    const char* what;
    std::int64_t nowMs;
    int count;
    std::int64_t lastPlayed;
  } steps[] = {
      {"set back a day", kNowMs - kDayMs, 4, played},
      {"returned, an hour later", kNowMs + 3600000, 4, Platform::TicksFromUnixMs(kNowMs + 3600000)},
      {"set back again", kNowMs - kDayMs, 4, Platform::TicksFromUnixMs(kNowMs + 3600000)},
      {"the next day", kNowMs + kDayMs, 5, Platform::TicksFromUnixMs(kNowMs + kDayMs)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    clock->nowMs = s.nowMs;
    Start();
    EXPECT_EQ(dm->Profile()->PlayedDaysCount(), s.count);
    EXPECT_EQ(dm->Profile()->LastPlayedDay(), s.lastPlayed);
  }
}

TEST_F(DataManagerTest, InstallTimeOfDayFromAttributionOrNow) {
  struct Case {
    const char* conversion;  // nullptr: absent
    std::int64_t nowMs;
    std::int64_t expected;
  } cases[] = {
      {nullptr, kNowMs, 13 * 3600000 + 1},
      {R"({"install_time":"2024-03-09 07:44:10.123"})", kNowMs, 7 * 3600000 + 30 * 60000 + 1},
      {R"({"install_time":"2024-03-09T00:10:00Z"})", kNowMs, 1},  // floors to midnight: stored as 1
      {R"({"install_time":""})", kNowMs, 13 * 3600000 + 1},
      {R"({"install_time":"yesterday"})", kNowMs, 13 * 3600000 + 1},
      {"{not json at all", kNowMs, 13 * 3600000 + 1},
      {R"([1,2,3])", kNowMs, 13 * 3600000 + 1},
      {nullptr, kNowMs - 13 * 3600000, 1},  // exactly midnight UTC
  };
  for (const auto& c : cases) {
    clock->nowMs = c.nowMs;
    StoreReturningProfile(1, Platform::TicksFromUnixMs(c.nowMs));
    nlohmann::ordered_json p = Stored("UserProfile1");
    p["installTimeRounded"] = 0;
    prefs->SetString("UserProfile1", p.dump());
    if (c.conversion)
      Preferences::SetString("CONVERSION_DATA", c.conversion);
    else
      Preferences::DeleteKey("CONVERSION_DATA");
    Start();
    ASSERT_TRUE(dm->IsInitialized()) << (c.conversion ? c.conversion : "none");
    EXPECT_EQ(dm->Profile()->InstallTimeRounded(), c.expected) << (c.conversion ? c.conversion : "none");
  }
}

TEST_F(DataManagerTest, VersionNumbersIntoTheProfile) {
  Start();
  dm->SaveVersion();
  EXPECT_EQ(dm->Profile()->AppVersion->Major, 41);
  EXPECT_EQ(dm->Profile()->AppVersion->Minor, 7);
  Platform::LogCapture log;
  dm->SetApplicationVersion("3.1");
  dm->SaveVersion();
  EXPECT_EQ(dm->Profile()->AppVersion->Major, 1);
  EXPECT_EQ(dm->Profile()->AppVersion->Minor, 0);
  EXPECT_TRUE(log.Contains("has no part 3"));
  dm->SetApplicationVersion("3.x.2");
  dm->SaveVersion();
  EXPECT_EQ(dm->Profile()->AppVersion->Major, 0);
  EXPECT_EQ(dm->Profile()->AppVersion->Minor, 2);
}

TEST_F(DataManagerTest, CurrentLevelMapFallsBackToMapOne) {
  StoreReturningProfile(1);
  nlohmann::ordered_json p = Stored("UserProfile1");
  p["currentMapId"] = 9;
  prefs->SetString("UserProfile1", p.dump());
  Start();
  auto map = dm->CurrentLevelMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Id, 1);
  EXPECT_EQ(dm->Profile()->CurrentMapId(), 1);
  EXPECT_EQ(Stored("UserProfile1")["currentMapId"], 1);
}

TEST_F(DataManagerTest, LevelPlayedDayOncePerSession) {
  Start();
  std::int64_t session = 3;
  std::vector<std::int64_t> told;
  dm->SetSessionIndex([&] { return session; });
  dm->SetLastPlayedDayListener([&](std::int64_t t) { told.push_back(t); });
  dm->SaveLastLevelPlayedDay();
  dm->SaveLastLevelPlayedDay();
  EXPECT_EQ(dm->Profile()->LevelPlayedSessionCount(), 1);
  session = 4;
  dm->SaveLastLevelPlayedDay();
  EXPECT_EQ(dm->Profile()->LevelPlayedSessionCount(), 2);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(Stored("UserProfile1")["lastLevelPlayedSessionIndex"], 4);
}

TEST_F(DataManagerTest, RestoreReplacesBackedUpCollectionsWhole) {
  StoreReturningProfile(1);
  prefs->SetString("UserLevels1", R"({"Id":1,"progress":3})");
  prefs->SetString("UserLevels2", R"({"Id":2,"progress":1})");
  prefs->SetString("UserGlades1", R"({"Id":1,"starsProgress":2})");
  Start();
  dm->SaveBackup();
  dm->backupProxy()->WaitForWrites();
  const fs::path backups = dir.path() / "data" / "UserDataBackup";
  for (const char* name : {"UserRoulettes", "UserLevels", "UserGlades", "UserProfile", "UserLevelMap"})
    EXPECT_TRUE(fs::exists(backups / (std::string(name) + ".json"))) << name;

  // Play on: newer records, a changed profile; and the glades backup goes missing.
  prefs->SetString("UserLevels3", R"({"Id":3,"progress":2})");
  prefs->SetString("UserLevels4", R"({"Id":4,"progress":0})");
  prefs->SetString("UserGlades1", R"({"Id":1,"starsProgress":9})");
  dm->Profile()->coins = 1;
  dm->Profile()->Notify();
  fs::remove(backups / "UserGlades.json");

  Platform::LogCapture log;
  bool called = false;
  dm->RestoreFromBackup([&] { called = true; });
  ASSERT_TRUE(StepUntil(engine, [&] { return called; }));
  EXPECT_FALSE(prefs->HasKey("UserLevels3"));
  EXPECT_FALSE(prefs->HasKey("UserLevels4"));
  EXPECT_EQ(Stored("UserLevels2")["progress"], 1);
  EXPECT_EQ(Stored("UserProfile1")["coins"], 1234);
  EXPECT_EQ(Stored("UserGlades1")["starsProgress"], 9);  // no backup file: left as it was
  EXPECT_TRUE(log.Contains("No backup of UserGlades"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);

  // The next load sees the restored records only.
  Start();
  EXPECT_EQ(dm->Levels()->Count(), 2u);
  EXPECT_EQ(dm->Profile()->coins, 1234);
}

TEST_F(DataManagerTest, RestoreOfAFreshProfileNeverWritesThroughTheBackup) {
  Start();
  // No backups at all: the restore links a fresh profile, which announces its change.
  Platform::LogCapture log;
  bool called = false;
  const std::string before = prefs->GetString("UserProfile1");
  dm->RestoreFromBackup([&] { called = true; });
  ASSERT_TRUE(StepUntil(engine, [&] { return called; }));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
  EXPECT_EQ(prefs->GetString("UserProfile1"), before);
}

TEST_F(DataManagerTest, MissingProfileCatalogNeverFinishes) {
  fs::remove_all(resources / "Config/Profile");
  Platform::LogCapture log;
  Start();
  EXPECT_FALSE(dm->IsInitialized());
  EXPECT_TRUE(log.Contains("\"Profile\" catalog"));
}

}  // namespace Tillbrook::Testing
