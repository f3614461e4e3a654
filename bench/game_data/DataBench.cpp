// Costs of the player's data: one profile field change saved (serialised and committed) for a full
// profile, and loading every storage of a seasoned player.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/DataStorage.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tillbrook-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TournamentBotModel Bot(int i) {
  TournamentBotModel bot;
  bot.playerData = {i, 3, false, i, i + 1, 100 * i, "Bot " + std::to_string(i), "https://example.invalid/a.png"};
  bot.progressData.Id = i;
  for (int t = 0; t < 20; ++t) bot.progressData.ticks.push_back(t * 7 % 13);
  bot.lastTickIndex = 4;
  return bot;
}

void FillTournament(BaseTournamentDataItem& t, const std::string& id, int bots) {
  t.model = {id, true, "skin", EventCalendarEntry{id, 1, {}, "skin", 1709600000000, 1709900000000, {"a", "b"}}};
  t.currentCollectedPoints = 1234;
  for (int i = 1; i <= bots; ++i) t.allBots.push_back(Bot(i));
  for (int i = 1; i <= bots; ++i) t.botsList.push_back(Bot(i).playerData);
  t.currentSessionStats = TournamentSessionStatistics{3, 120, 9, 4, false, 10};
  for (int i = 0; i < 20; ++i) t.currentTimePointsMap.push_back({i / 20.f, i * 5});
  t.lastTournamentPlayedDay = 638450000000000000;
}

void FillEvent(BaseEventDataItem& e, const std::string& id) {
  e.model = {id, true, "skin", EventCalendarEntry{id, 2, {}, "skin", 1709600000000, 1709900000000, {"x"}}};
  e.currentCollectedCurrency = 77;
  e.eventCount = 3;
}

// A profile with every sub-record and list filled as a player of some months has it; `bots` per
// tournament sizes it (30: about 90 KB).
std::shared_ptr<UserProfileData> FullProfile(int bots = 30) {
  auto p = std::make_shared<UserProfileData>();
  p->Id = 1;
  p->version = "2.41.7";
  p->AppVersion->Major = 41;
  for (const char* placement : {"coins_x2", "free_spin", "extra_cards", "revive", "chest"}) p->GetRewardedAdData(placement);
  p->ProgressiveDaily->daysInARow = 15;
  for (int i = 0; i < 25; ++i)
    p->PaymentHistory->completedTransactions.push_back(
        {{"item", "pack_" + std::to_string(i)}, {"price", 4.99}, {"currency", "EUR"}, {"time", 638450000000000000 + i}});
  p->FreeHelpers->freeUndo.value = 3;
  FillEvent(*p->Missions, "mission_4");
  for (int i = 0; i < 5; ++i) p->Tournament->tournamentModels.Set("t" + std::to_string(i), TournamentModel{});
  FillEvent(*p->AdventureBoxUserData, "box_2");
  FillEvent(*p->SlotsForGoldUserData, "sfg_1");
  FillTournament(*p->SlotsUserData, "Slots_3", bots);
  FillTournament(*p->DicesUserData, "Dices_3", bots);
  p->DicesUserData->pendingRoundRewards.assign(5, RewardData{RewardTypes::coins, 100, ""});
  FillTournament(*p->VegetablesUserData, "Vegetables_2", bots);
  p->VegetablesUserData->secondaryVegetablesState.assign(3, VegetableState{1, 4, 2, {}});
  FillEvent(*p->DecorUserData, "decor_9");
  FillEvent(*p->FireworksUserData, "fw_1");
  FillTournament(*p->GemHuntUserData, "GemHunt_5", bots);
  p->GemHuntUserData->stagesCompleted.assign(10, true);
  FillEvent(*p->RacingUserData, "race_7");
  FillEvent(*p->SquirrelMarketData, "squirrel_1");
  FillTournament(*p->EndlessLevelsData, "endless", bots);
  FillEvent(*p->MasterLeagueData, "master_2");
  FillEvent(*p->ViralData, "viral");
  p->ViralData->ReferralKey = "REF12345";
  FillEvent(*p->PlayerStatusUserData, "status");
  FillEvent(*p->CollectionUserData, "album_3");
  p->CosmeticData->customUserName = "Player123456";
  FillEvent(*p->CascadeOfferData, "cascade");
  FillEvent(*p->PvpCompetition, "pvp_4");
  p->NotificationData->AskCounter = 2;
  p->LeagueData->currentLeague = LeagueType::Gold;
  StringCalendarEntryMap calendar;
  for (int i = 0; i < 20; ++i)
    calendar.Set("event_" + std::to_string(i), EventCalendarEntry{"event_" + std::to_string(i), i, {}, "", 1, 2, {"p"}});
  p->IndividualEventsTutorialCalendar = calendar;
  p->threeLastGames = std::vector<GameResult>(3);
  p->coins = 123456;
  p->extraCoins = 1234.5;
  p->lastBalanceBag.assign(10, GameBalancers::DefeatWith10PercentOfCards);
  for (int i = 0; i < 30; ++i) p->swappedLevels.Set(i, i + 100);
  for (int i = 1; i <= 5; ++i) p->tokenVIPRewardList.Set(static_cast<PrestigeLevelType>(i), i);
  for (int i = 1; i <= 120; ++i) p->completedGlades.push_back(i);
  for (int i = 0; i < 40; ++i) p->acceptedAdminMessages.push_back("message-" + std::to_string(i));
  for (int i = 0; i < 60; ++i) p->dailyPlayStatistics.push_back({638450000000000000 + i * 864000000000LL, i % 7, 0, 0});
  p->historyOfGamePredictions = {GameBalancers::None, GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards};
  p->installTime = 1700000000000;
  p->completeLevelsAmount = 2000;
  return p;
}

// A profile of about `kb` kilobytes: 15 is a new player's (the smallest a profile is, about 17 KB),
// 88 and 550 the full profile with its boards of that many competitors.
std::shared_ptr<UserProfileData> ProfileOfAbout(int kb) {
  if (kb <= 20) {
    auto p = std::make_shared<UserProfileData>();
    p->Id = 1;
    p->version = "2.41.7";
    p->coins = 1200;
    for (int i = 1; i <= 3; ++i) p->completedGlades.push_back(i);
    return p;
  }
  // Each competitor adds about 2 KB over the five boards to the 32 KB of the rest.
  return FullProfile(std::max(0, static_cast<int>(std::lround((kb * 1000 - 32300) / 2013.0))));
}

struct Quiet {
  Quiet() { Platform::Log::SetLevel(Platform::LogLevel::Error); }
};

// One field of a full profile changed and announced: the storage serialises the whole record and
// commits it before the call returns. `sync` adds the flush to disk that follows every write of
// the player's records.
void BM_ProfileFieldChangeSaved(benchmark::State& state) {
  Quiet quiet;
  const bool sync = state.range(0) != 0;
  TempFolder folder;
  std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(folder.path / "prefs.db")));
  auto proxy = std::make_shared<PreferencesDataProxy>(prefs, sync);
  DataStorage<UserProfileData> storage("UserProfile", proxy, false);
  auto profile = FullProfile();
  storage.Set(profile, 0, true);
  profile->InjectData(std::make_shared<ProfileData>());  // linked as the data module links it
  state.counters["profile_bytes"] = static_cast<double>(ToRecordText(*profile).size());
  std::int32_t coins = 0;
  for (auto _ : state) profile->SetCoins(++coins);
}
BENCHMARK(BM_ProfileFieldChangeSaved)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Another program writing to the same disk: 1 MB writes, synced every 8 MB, in a file of its own
// beside the store, until the benchmark ends.
class DiskWriter {
 public:
  explicit DiskWriter(const fs::path& folder) {
    const std::string file = (folder / "other-program.bin").string();
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) _exit(1);
    std::vector<char> chunk(1 << 20, 'x');
    for (long written = 0;; written += static_cast<long>(chunk.size())) {
      if (::write(fd, chunk.data(), chunk.size()) < 0) _exit(2);
      if (written % (8 << 20) == 0) ::fdatasync(fd);
      if (written >= (256L << 20)) {
        written = 0;
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) _exit(3);
      }
    }
  }
  ~DiskWriter() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

 private:
  pid_t pid_ = -1;
};

// What the game does at every change of the player's profile: one field of a full profile changed
// and announced, the record serialised and committed (a killed process keeps it) and the flush that
// follows every write of the player's records asked for, in the store that lives in the temporary
// folder. Reports the median and the 99th percentile of single changes; "writer" 1 runs it while
// another process writes to the same disk, "kb" sizes the profile, "subrecord" 1 changes a field
// of a sub-record (the missions' record, which tells of it itself) in place of the profile's coins.
void BM_ProfileChangeCommitted(benchmark::State& state) {
  Quiet quiet;
  const bool subRecord = state.range(2) != 0;
  TempFolder folder;
  std::unique_ptr<DiskWriter> writer;
  if (state.range(0) != 0) writer = std::make_unique<DiskWriter>(folder.path);
  std::vector<double> us;
  us.reserve(1 << 16);
  {
    std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(folder.path / "prefs.db")));
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    DataStorage<UserProfileData> storage("UserProfile", proxy, false);
    auto profile = ProfileOfAbout(static_cast<int>(state.range(1)));
    storage.Set(profile, 0, true);
    profile->InjectData(std::make_shared<ProfileData>());
    state.counters["profile_bytes"] = static_cast<double>(ToRecordText(*profile).size());
    std::int32_t coins = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      if (subRecord) {
        profile->Missions->currentCollectedCurrency = ++coins;
        profile->Missions->Notify();
      } else {
        profile->SetCoins(++coins);
      }
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (prefs->GetString("UserProfile1") != ToRecordText(*profile)) state.SkipWithError("the last change is not stored");
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
}
// Profiles of about 15 KB, 88 KB and 550 KB.
BENCHMARK(BM_ProfileChangeCommitted)
    ->ArgsProduct({{0, 1}, {15, 88, 550}, {0, 1}})
    ->ArgNames({"writer", "kb", "subrecord"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);

// The serialisation alone.
void BM_ProfileSerialise(benchmark::State& state) {
  auto profile = FullProfile();
  for (auto _ : state) benchmark::DoNotOptimize(ToRecordText(*profile));
}
BENCHMARK(BM_ProfileSerialise)->Unit(benchmark::kMicrosecond);

// Reading the full profile's text into a record.
void BM_ProfileRead(benchmark::State& state) {
  const std::string text = ToRecordText(*FullProfile());
  for (auto _ : state) {
    UserProfileData p;
    benchmark::DoNotOptimize(ReadRecordText(text, p));
  }
}
BENCHMARK(BM_ProfileRead)->Unit(benchmark::kMicrosecond);

// Every storage of a player with 2,000 level records: profile, levels, glades, roulettes, maps.
// The argument stops early to show the parts: 0 everything, 1 opening the preferences only,
// 2 up to the levels, 3 up to the glades.
void BM_LoadSeasonedPlayer(benchmark::State& state) {
  Quiet quiet;
  TempFolder folder;
  {
    std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(folder.path / "prefs.db")));
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, false);
    DataStorage<UserProfileData> profiles("UserProfile", proxy, false);
    profiles.Set(FullProfile(), 0, false);
    profiles.SaveData();
    DataStorage<UserLevelStepData> levels("UserLevels", proxy, false);
    for (int i = 1; i <= 2000; ++i) levels.Get(i, true)->progress = 1 + i % 3;
    levels.SaveData();
    DataStorage<UserGladeData> glades("UserGlades", proxy, false);
    for (int i = 1; i <= 200; ++i) {
      auto g = glades.Get(i, true);
      g->starsProgress = 30;
      g->isComplete = true;
      g->middleProgressRewards.rewards.assign(2, RewardData{RewardTypes::coins, 50, ""});
    }
    glades.SaveData();
    DataStorage<UserRouletteData> roulettes("UserRoulettes", proxy, false);
    for (int i = 1; i <= 20; ++i) roulettes.Get(i, true);
    roulettes.SaveData();
    DataStorage<UserLevelMapData> maps("UserLevelMap", proxy, false);
    for (int i = 1; i <= 10; ++i) maps.Get(i, true);
    maps.SaveData();
    prefs->Save();
  }
  const int only = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(folder.path / "prefs.db")));
    if (only == 1) continue;
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    DataStorage<UserRouletteData> roulettes("UserRoulettes", proxy, false);
    DataStorage<UserLevelStepData> levels("UserLevels", proxy, false);
    DataStorage<UserGladeData> glades("UserGlades", proxy, false);
    DataStorage<UserProfileData> profiles("UserProfile", proxy, false);
    DataStorage<UserLevelMapData> maps("UserLevelMap", proxy, false);
    proxy->Load<UserRouletteData>(
        "UserRoulettes", [&](auto items) { roulettes.SetItems(std::move(items)); }, true);
    proxy->Load<UserLevelStepData>(
        "UserLevels", [&](auto items) { levels.SetItems(std::move(items)); }, true);
    if (only == 2) continue;
    proxy->Load<UserGladeData>(
        "UserGlades", [&](auto items) { glades.SetItems(std::move(items)); }, true);
    if (only == 3) continue;
    proxy->Load<UserProfileData>(
        "UserProfile", [&](auto items) { profiles.SetItems(std::move(items)); }, true);
    proxy->Load<UserLevelMapData>(
        "UserLevelMap", [&](auto items) { maps.SetItems(std::move(items)); }, true);
    if (only == 0 && levels.Count() != 2000 || profiles.Count() != 1) state.SkipWithError("load incomplete");
  }
}
BENCHMARK(BM_LoadSeasonedPlayer)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
