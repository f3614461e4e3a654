// The game's analytics against the stand-in game server over real HTTP: what ten autoplayed rounds
// report reaches the server once each, and a run offline keeps its reports for a later run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "app/AutoPlay.h"
#include "app/OutsideServicesWiring.h"
#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Gzip.h"
#include "platform/services/Attribution.h"
#include "platform/services/EngineAnalytics.h"
#include "platform/storage/Files.h"
#include "round/start/GameStarter.h"
#include "services/SessionTracker.h"
#include "services/analytics/BackendAnalyticsAdapter.h"
#include "services/analytics/BaseAnalyticsManager.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;

// The reports the "Done when" of the game's analytics names: the session, the rounds and the
// coins and boosters they book.
const std::set<std::string> kTracked = {"sessionStart", "levelStart", "levelEnd", "earnCurrency", "spendCurrency", "getCoins"};

// The stand-in server, with the tracked reports it received by name; every record must be one JSON
// object.
struct AnalyticsStandIn : TillbrookTest::StandInServer {
  std::map<std::string, int> Received(int& unreadable) const {
    std::map<std::string, int> out;
    unreadable = 0;
    for (const auto& line : server.Records("an/analytics")) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("eventName") || !j["eventName"].is_string()) {
        ++unreadable;
        continue;
      }
      const std::string name = j["eventName"];
      if (kTracked.count(name)) ++out[name];
    }
    return out;
  }
};

// The system log's records of one kind ("log/error", "log/fps", "log/loading"), each one JSON object.
std::vector<nlohmann::json> LogRecords(const TillbrookTest::StandInServer& standIn, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& line : standIn.server.Records(kind)) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

// The "systemLog" events the server has, every one with its frame rate.
int SystemLogEvents(const TillbrookTest::StandInServer& standIn) {
  int n = 0;
  for (const auto& line : standIn.server.Records("an/analytics")) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("eventName", "") == "systemLog" && j["eventData"]["fps"].is_number()) ++n;
  }
  return n;
}

// The loading runs the server has records of: the ids of the runs whose loading completed.
std::set<std::string> CompletedLoadings(const TillbrookTest::StandInServer& standIn) {
  std::set<std::string> ids;
  for (const auto& r : LogRecords(standIn, "log/loading"))
    if (r.is_object() && r["data"].value("progress", 0.0) == 1.0) ids.insert(r["data"].value("loadingId", ""));
  return ids;
}

// The play sessions the server has frame-rate samples of.
// The sessions the frame-rate samples name. A sample the tracker took before the start-up had
// begun its session (on a loaded machine the start can outlast the first sampling period) names
// none and counts for no session.
std::set<std::string> FpsSessions(const TillbrookTest::StandInServer& standIn) {
  std::set<std::string> ids;
  for (const auto& r : LogRecords(standIn, "log/fps"))
    if (r.is_object())
      if (std::string id = r["context"].value("sessionId", ""); !id.empty()) ids.insert(std::move(id));
  return ids;
}

// The tracked reports the running game has sent in this launch (the manager keeps the last ones).
struct SentCounter {
  std::map<std::string, int> sent;
  int systemLogs = 0;
  // The tracked reports sent so far: the map goes on after the rounds (a mission's reward books its
  // coins), so what the server must end with is counted when it is compared.
  static std::map<std::string, int> SentNow() {
    std::map<std::string, int> out;
    for (const auto& e : AppManager::analyticsManager->SentEvents())
      if (kTracked.count(e.name())) ++out[e.name()];
    return out;
  }
  void Stop() {
    const auto& events = AppManager::analyticsManager->SentEvents();
    ASSERT_LT(events.size(), Corvanta::Analytics::BaseAnalyticsManager::kKeptEvents) << "some were not kept";
    for (const auto& e : events) {
      if (kTracked.count(e.name())) ++sent[e.name()];
      systemLogs += e.name() == "systemLog";
    }
  }
};

size_t CacheFiles(const std::filesystem::path& dataDir) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dataDir / "analytics", ec)) n += e.path().extension() == ".lg1";
  return n;
}

// The events the cache files still hold, by name, and the files that cannot be read: what a run
// that leaves files behind says of them.
std::string CachedEvents(const std::filesystem::path& dataDir) {
  std::map<std::string, int> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dataDir / "analytics", ec)) {
    if (e.path().extension() != ".lg1") continue;
    const std::string unreadable = "(unreadable " + e.path().filename().string() + ")";
    auto bytes = Platform::ReadFile(e.path());
    if (!bytes) {
      ++names[unreadable];
      continue;
    }
    auto text = Platform::GzipDecompress(Platform::AsBytes(*bytes));
    if (!text) {
      ++names[unreadable];
      continue;
    }
    std::istringstream lines(std::string(reinterpret_cast<const char*>(text->data()), text->size()));
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      ++names[j.is_object() && j.contains("eventName") ? j["eventName"].dump() : "(unreadable line)"];
    }
  }
  return nlohmann::json(names).dump();
}

void PlayTenRounds(AssembledGame& game, SentCounter& counter) {
  // As tillbrook --autoplay 10 plays them.
  Tillbrook::Game::AutoPlayOptions options;
  options.rounds = 10;
  std::ostringstream out;
  ASSERT_EQ(Tillbrook::Game::RunAutoPlay(game.engine(), options, out), 0) << out.str();
  counter.Stop();
  EXPECT_EQ(counter.sent["levelStart"], 10);
  EXPECT_EQ(counter.sent["levelEnd"], 10);
  EXPECT_EQ(counter.sent["sessionStart"], 1);
}

TEST(AssembledAnalytics, TenRoundsReachTheServerOnceEachAndAnOfflineRunDeliversThemLater) {
  // Online.
  {
    AnalyticsStandIn standIn;
    AssembledGame game;
    SentCounter counter;
    ASSERT_TRUE(game.Start());
    PlayTenRounds(game, counter);
    int unreadable = 0;
    // A file goes once the server's answer for it is read, which can be frames after the server
    // stored its records.
    ASSERT_TRUE(StepInRealTimeUntil(
        game, [&] { return standIn.Received(unreadable) == SentCounter::SentNow() && CacheFiles(game.dataDir()) == 0; }, 90000))
        << "the server has " << nlohmann::json(standIn.Received(unreadable)).dump() << ", the game sent "
        << nlohmann::json(SentCounter::SentNow()).dump() << ", files left " << CacheFiles(game.dataDir()) << " holding "
        << CachedEvents(game.dataDir());
    EXPECT_EQ(unreadable, 0);
    // Every change of screen told its frame rate; the system log has the frame-rate samples and the
    // loading of this start, once it completed.
    EXPECT_GE(counter.systemLogs, 20) << "a round and a map for each round";
    ASSERT_TRUE(StepInRealTimeUntil(
        game,
        [&] {
          return SystemLogEvents(standIn) >= counter.systemLogs && !LogRecords(standIn, "log/fps").empty() &&
                 CompletedLoadings(standIn).size() == 1;
        },
        90000))
        << SystemLogEvents(standIn) << " systemLog events of " << counter.systemLogs << " sent, "
        << LogRecords(standIn, "log/fps").size() << " fps records, " << CompletedLoadings(standIn).size()
        << " loadings completed";
    for (const auto& r : LogRecords(standIn, "log/fps")) {
      ASSERT_TRUE(r.is_object());
      EXPECT_GT(r["data"]["fps"].get<double>(), 0);
      EXPECT_GT(r["data"]["maxRam"].get<double>(), 0);
    }
    // The engine's own analytics heard the rounds' starts, the player having agreed.
    int engineLevelStarts = 0;
    for (const auto& e : CurrentOutsideServices().engineAnalytics->events()) engineLevelStarts += e.name == "levelStart";
    EXPECT_EQ(engineLevelStarts, 10);
  }
  // Offline, then online over the same data.
  AssembledGame game;
  SentCounter counter;
  unsetenv("TILLBROOK_SERVER_URL");
  ASSERT_TRUE(game.Start());
  PlayTenRounds(game, counter);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return CacheFiles(game.dataDir()) > 0; }));
  game.Stop();
  AnalyticsStandIn standIn;
  ASSERT_TRUE(game.Start());
  int unreadable = 0;
  ASSERT_TRUE(StepInRealTimeUntil(
      game,
      [&] {
        auto got = standIn.Received(unreadable);
        // This start's own session start comes on top.
        return got["sessionStart"] == counter.sent["sessionStart"] + 1 && got["levelStart"] == counter.sent["levelStart"] &&
               got["levelEnd"] == counter.sent["levelEnd"] && got["getCoins"] == counter.sent["getCoins"] &&
               got["earnCurrency"] == counter.sent["earnCurrency"] && got["spendCurrency"] == counter.sent["spendCurrency"];
      },
      90000))
      << "the server has " << nlohmann::json(standIn.Received(unreadable)).dump();
  EXPECT_EQ(unreadable, 0);
  // The offline run's loading records and frame-rate samples waited in their files: the server has
  // both starts' loadings and samples of both sessions.
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return CompletedLoadings(standIn).size() == 2 && FpsSessions(standIn).size() == 2; }, 30000))
      << CompletedLoadings(standIn).size() << " loadings, samples of " << FpsSessions(standIn).size()
      << " sessions: " << nlohmann::json(FpsSessions(standIn)).dump();
  EXPECT_GE(SystemLogEvents(standIn), counter.systemLogs) << "the offline run's systemLog events arrive too";
}

// Every record the server receives tells of the round while one runs: its id, its game type beside
// the rest of the game status, the boosters' stock, and the device's attribution id. Records sent
// before the round tell of none.
TEST(AssembledAnalytics, TheRecordsTheServerReceivesDuringARoundCarryTheRound) {
  TillbrookTest::AttributionKeys keys;
  AnalyticsStandIn standIn;
  standIn.server.SetSummary({{"countryCode", "GB"}, {"abTests", {{"deficit", 2}}}, {"actions", nlohmann::json::array()}});
  AssembledGame game;
  // As in a new process: the round another test of this process left open is none of this game's.
  GameStarter::Sessions().Reset();
  ASSERT_TRUE(game.Start());
  if (!GameStarter::Sessions().GetActiveGameSessionModel()) {
    ASSERT_TRUE(game.PressPlay());
  }
  const auto round = GameStarter::Sessions().GetActiveGameSessionModel();
  ASSERT_NE(round, nullptr);
  const std::string roundId = round->Id.value_or("");
  ASSERT_FALSE(roundId.empty());

  // The records as they reach the server, while the round is still on.
  auto records = [&] {
    std::vector<nlohmann::json> out;
    for (const auto& line : standIn.server.Records("an/analytics")) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
  };
  auto levelStartOfTheRound = [&]() -> std::optional<nlohmann::json> {
    for (const auto& r : records())
      if (r.is_object() && r.value("eventName", "") == "levelStart" && r["levelSessionId"] == roundId) {
        return r;
      }
    return std::nullopt;
  };
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return levelStartOfTheRound().has_value(); }, 30000))
      << records().size() << " records, none the round's levelStart";
  ASSERT_EQ(GameStarter::Sessions().GetActiveGameSessionModel(), round) << "the round is still on";

  const auto boosters = AppManager::GetInheritorsOf<GameBoostersManager>();
  ASSERT_EQ(boosters.size(), 1u);
  const auto boosterStatus = boosters[0]->GetGameStatusData();
  ASSERT_EQ(boosterStatus.size(), 6u) << "a count and a period of each booster";
  const std::string attributionId = CurrentOutsideServices().attribution->GetAppsFlyerId();
  ASSERT_FALSE(attributionId.empty());
  const auto sessions = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::LMSessionTracker>();
  ASSERT_EQ(sessions.size(), 1u);
  const auto& build = Corvanta::Core::Build::GameConfig::buildConfig();
  auto profile = game.Profile();
  ASSERT_NE(profile, nullptr);

  const nlohmann::json r = *levelStartOfTheRound();
  SCOPED_TRACE(r.dump());
  EXPECT_EQ(r["levelSessionId"], roundId);
  EXPECT_EQ(r["gameStatus"]["gameType"], static_cast<int32_t>(round->GameType));
  for (const auto& [key, value] : boosterStatus) EXPECT_EQ(r["gameStatus"][key], value) << key;
  EXPECT_EQ(r["gameStatus"]["coins"], profile->Coins()) << "the profile's status stays beside them";
  EXPECT_EQ(r["appsflyerId"], attributionId);
  EXPECT_EQ(r["eventType"].is_string() && !r["eventType"].get<std::string>().empty(), true);
  EXPECT_EQ(r["eventData"]["gameType"], static_cast<int32_t>(round->GameType));
  EXPECT_EQ(r["clientVersion"], build.version);
  EXPECT_EQ(r["versionCode"], Corvanta::Analytics::HalvernBackendAnalyticsAdapter::GetVersionCode(build.version));
  EXPECT_EQ(r["platform"], build.target == Corvanta::Core::Build::Target::android ? "android" : "ios");
  EXPECT_EQ(r["sessionId"], sessions[0]->Id());
  EXPECT_EQ(r["sessionIndex"], sessions[0]->Index());
  EXPECT_EQ(r["sessionStartTime"], sessions[0]->StartTimestamp());
  EXPECT_EQ(r["connectionType"], "wifi");
  EXPECT_EQ(r["currentLevel"]["CompletedLevels"], profile->CompleteLevelsAmount());
  EXPECT_EQ(r["abTestGroups"]["deficit"], 2);
  EXPECT_TRUE(r["socialId"].is_null());
  EXPECT_EQ(r["utcOffset"], 0);
  EXPECT_LE(r["clientTime"].get<int64_t>(), TimeManager::Now());

  // Every record sent before the round tells of no round; every one that names a round names this.
  int before = 0;
  for (const auto& rec : records()) {
    ASSERT_TRUE(rec.is_object());
    EXPECT_EQ(rec["appsflyerId"], attributionId) << rec["eventName"];
    for (const auto& [key, value] : boosterStatus) EXPECT_TRUE(rec["gameStatus"].contains(key)) << rec["eventName"] << " " << key;
    if (rec["levelSessionId"].is_null()) {
      ++before;
      EXPECT_FALSE(rec["gameStatus"].contains("gameType")) << rec["eventName"];
    } else {
      EXPECT_EQ(rec["levelSessionId"], roundId) << rec["eventName"];
      EXPECT_TRUE(rec["gameStatus"].contains("gameType")) << rec["eventName"];
    }
  }
  EXPECT_GT(before, 0) << "the session's start came before the round";

  // After the round, records name it no more.
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_EQ(GameStarter::Sessions().GetActiveGameSessionModel(), nullptr);
  AppManager::analyticsManager->Send(Corvanta::Analytics::SystemLogEvent(61.5f));
  auto marked = [&]() -> std::optional<nlohmann::json> {
    for (const auto& rec : records())
      if (rec.value("eventName", "") == "systemLog" && rec["eventData"].value("fps", 0.0) == 61.5) return rec;
    return std::nullopt;
  };
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return marked().has_value(); }, 30000));
  EXPECT_TRUE((*marked())["levelSessionId"].is_null()) << marked()->dump();
  EXPECT_FALSE((*marked())["gameStatus"].contains("gameType")) << marked()->dump();
}

}  // namespace
}  // namespace Tillbrook::Game
