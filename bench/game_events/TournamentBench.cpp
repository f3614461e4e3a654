// Cost of one leaderboard refresh of a tournament, as the map pays it at every opening and the
// reward code after every won round: the tick engine (the active half's partial step over the
// record's competitors and the dense places) and the time engine (every competitor's points from
// the elapsed share, the replay of the previous run, the sort and the places), at the thirty
// competitors a run has and at a hundred. It should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;

constexpr int64_t kStart = 1'780'000'000'000;  // 2026-05-28
constexpr int64_t kDay = TimeTools::kMsPerDay;

std::shared_ptr<BotsConfig> Catalogue(int32_t n) {
  auto c = std::make_shared<BotsConfig>();
  for (int32_t i = 0; i < n; ++i) {
    c->botsRegistered.push_back({"Registered " + std::to_string(i), "", "", 0, 0});
    c->botsUnknown.push_back({"Unknown " + std::to_string(i), "", "", 0, 0});
  }
  return c;
}

struct Field {
  std::shared_ptr<DicesUserData> record = std::make_shared<DicesUserData>();
  std::shared_ptr<BotsProfileManagerDataItem> rotation = std::make_shared<BotsProfileManagerDataItem>();
  Platform::RandomGenerator random{17};
  int64_t now = kStart + kDay + 5 * TimeTools::kMsPerHour;

  TournamentWorld World(int32_t competitors) {
    TournamentWorld w;
    w.record = [this] { return record.get(); };
    w.nowMs = [this] { return now; };
    w.runStartMs = [] { return kStart; };
    w.runEndMs = [] { return kStart + 3 * kDay; };
    w.playerRank = [] { return 3; };
    w.lastRank = [] { return 10; };
    w.userName = [] { return std::string("Me"); };
    w.sessionIndex = [] { return 1; };
    w.msSinceLastSessionEnd = [] { return int64_t{0}; };
    w.bots = std::make_shared<BotsProfileManager>(Catalogue(competitors), [this] { return rotation; });
    w.ranks = std::make_shared<BotsRankConfig>();
    w.random = &random;
    w.typeName = "Dices";
    return w;
  }
};

void BM_TickEngineRefresh(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  const auto competitors = static_cast<int32_t>(state.range(0));
  Field field;
  field.record->wasStarted = true;
  TournamentLeaderboardConfig config;
  for (int32_t id = 1; id <= competitors; ++id) {
    BotProgressData curve;
    curve.Id = id;
    curve.ticks = {10, 20, 30, 40, 50, 60, 70, 80};
    config._botsProgressDefault.push_back(curve);
  }
  // Large prepared steps and small partial ones: every refresh moves the active half.
  config._botPartialTicksValues = {1, 2};
  TournamentLeaderboardManager manager(field.World(competitors), config, 5);
  manager.Init();
  manager.OnTournamentStart();
  manager.TryRefreshBotsOnNewSession();
  for (auto& bot : field.record->allBots) bot.CurrentTickPoints = 1'000'000;
  int32_t points = 0;
  for (auto _ : state) {
    manager.Refresh(points += 3, false);
    benchmark::DoNotOptimize(manager.UserPlace());
  }
  state.counters["competitors"] = static_cast<double>(field.record->allBots.size());
}

void BM_TimeEngineRefresh(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  const auto competitors = static_cast<int32_t>(state.range(0));
  Field field;
  LeaderboardParams params;
  params.DefaultResultsTable.resize(static_cast<size_t>(competitors), 0.5f);
  LeaderboardManager manager(params, LeaderboardTime{kStart, kStart + 3 * kDay}, field.World(competitors));
  manager.CreateNewBotsAndTimePointsMap();
  // The engine draws thirty; a larger field is the same rows again.
  while (static_cast<int32_t>(field.record->botsList.size()) < competitors) {
    TournamentPlayerData row = field.record->botsList[field.record->botsList.size() % 30];
    row.Id = static_cast<int32_t>(field.record->botsList.size()) + 1;
    field.record->botsList.push_back(row);
  }
  for (int i = 0; i < 40; ++i) field.record->previousLbData.TimePointsMap.push_back({i / 40.0f, 7});
  manager.SetPlayerPoints(200);
  for (auto _ : state) {
    field.now += 60'000;
    manager.Refresh();
    benchmark::DoNotOptimize(field.record->leaderboardPlace);
  }
  state.counters["competitors"] = static_cast<double>(field.record->botsList.size());
}

BENCHMARK(BM_TickEngineRefresh)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeEngineRefresh)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
