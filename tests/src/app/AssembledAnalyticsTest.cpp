// The game's analytics against the stand-in game server over real HTTP: what ten autoplayed rounds
// report reaches the server once each, and a run offline keeps its reports for a later run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "app/AutoPlay.h"
#include "server/standin/GameServerStandIn.h"
#include "services/analytics/BaseAnalyticsManager.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;

// The reports the "Done when" of the game's analytics names: the session, the rounds and the
// coins and boosters they book.
const std::set<std::string> kTracked = {"sessionStart", "levelStart", "levelEnd", "earnCurrency", "spendCurrency", "getCoins"};

struct StandIn {
  std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server{{key, "", "", true}};
  StandIn() {
    server.Start();
    setenv("TILLBROOK_SERVER_URL", server.BaseUrl().c_str(), 1);
    setenv("TILLBROOK_BACKEND_SECRET_KEY", key.c_str(), 1);
  }
  ~StandIn() {
    unsetenv("TILLBROOK_SERVER_URL");
    unsetenv("TILLBROOK_BACKEND_SECRET_KEY");
    server.Stop();
  }
  // Tracked reports on the server by name; every record must be one JSON object.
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

// The tracked reports the running game has sent in this launch (the manager keeps the last ones).
struct SentCounter {
  std::map<std::string, int> sent;
  void Stop() {
    const auto& events = AppManager::analyticsManager->SentEvents();
    ASSERT_LT(events.size(), Corvanta::Analytics::BaseAnalyticsManager::kKeptEvents) << "some were not kept";
    for (const auto& e : events)
      if (kTracked.count(e.name())) ++sent[e.name()];
  }
};

size_t CacheFiles(const std::filesystem::path& dataDir) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dataDir / "analytics", ec)) n += e.path().extension() == ".lg1";
  return n;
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
    StandIn standIn;
    AssembledGame game;
    SentCounter counter;
    ASSERT_TRUE(game.Start());
    PlayTenRounds(game, counter);
    int unreadable = 0;
    // The reports that follow the last round's (its stars, say) go in the packages after it.
    ASSERT_TRUE(StepInRealTimeUntil(
        game, [&] { return standIn.Received(unreadable) == counter.sent && CacheFiles(game.dataDir()) == 0; }, 90000))
        << "the server has " << nlohmann::json(standIn.Received(unreadable)).dump() << ", the game sent "
        << nlohmann::json(counter.sent).dump();
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(CacheFiles(game.dataDir()), 0u) << "every file the server took is gone";
  }
  // Offline, then online over the same data.
  AssembledGame game;
  SentCounter counter;
  unsetenv("TILLBROOK_SERVER_URL");
  ASSERT_TRUE(game.Start());
  PlayTenRounds(game, counter);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return CacheFiles(game.dataDir()) > 0; }));
  game.Stop();
  StandIn standIn;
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
}

}  // namespace
}  // namespace Tillbrook::Game
