// Costs of choosing a round's predicted outcome and of starting a level (the record of the next
// level read from its file, the charge, the forced predictions, the outcome, the bookkeeping), the
// scene load left out. The profile is either in memory or saved to the player's preferences at
// every change, as in the game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Prefs.h"
#include "round/start/RadevoStartGameManager.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

// The folder lives as long as this object. A copy would delete the same path a second time, so
// keep a single owner.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tillbrook-start-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // writable buffer. It also creates the folder.
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Sets up a player, the managers and the levels, and connects them through GameStarter's shared
// services. Only one Bench should exist at a time, because each one overwrites those services and
// clears them when it ends. It must also stay where it was built, as the analytics callback
// captures `this`.
struct Bench {
  explicit Bench(bool saved) {
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    Platform::Random::InitState(1);
    profile = std::make_shared<UserProfileData>();
    profile->Id = 1;
    if (saved) {
      prefs = std::shared_ptr<Platform::Prefs>(std::move(*Platform::Prefs::Open(folder.path / "prefs.db")));
      storage = std::make_unique<DataStorage<UserProfileData>>("UserProfile",
                                                               std::make_shared<PreferencesDataProxy>(prefs, false), false);
      // The storage gets the same profile object that the managers read, and gets it before the
      // setters below change it.
      storage->Set(profile, 0, true);
    }
    // Every start charges the player, so the balance has to last for the whole run. The highest
    // level price below, 1400, goes into it about 714,000 times.
    profile->SetCoins(1'000'000'000);
    profile->SetCurrentBet(2);
    // Forty finished levels make 41 the next, the number the benchmarks below ask for.
    profile->SetCompleteLevelsAmount(40);
    profile->SetCurrentGladeId(4);
    // The lambda owns a share of the profile instead of capturing `this`, so the copies given to
    // the managers stay valid by themselves.
    auto source = [p = profile] { return p; };

    auto glades = std::make_shared<GladesBalanceConfig>();
    for (int i = 1; i <= 10; ++i) {
      GladeBalanceData g;
      // Prices rise from 500 in the first entry to 1400 in the tenth.
      g.Prices.levelPrice = 400 + 100 * i;
      g.Prices.extraCards.definedSteps = {300};
      glades->Glades.push_back(g);
    }
    auto ribbon = std::make_shared<RibbonStrategyConfig>();
    GameBalancersBox box;
    // The numbers add up to 5 for victories and 5 for defeats. All five boxes are equal, so the
    // mix doesn't depend on which one is in use.
    box.Set(GameBalancers::VictoryWith0Cards, 3);
    box.Set(GameBalancers::VictoryWith1Or2Cards, 2);
    box.Set(GameBalancers::DefeatWith1Or2Cards, 3);
    box.Set(GameBalancers::DefeatWith3OrMoreCards, 2);
    ribbon->BalancerBoxes.assign(5, box);

    // `root` owns the components, and the raw pointers kept from AddComponent are good only while
    // it lives.
    root = Platform::SceneObject::Create("App");
    accountant = root->AddComponent<AccountantManager>();
    accountant->SetProfile(profile);
    economics = root->AddComponent<RadevoEconomicManager>();
    economics->SetProfileSource(source);
    economics->SetConfigs(glades, ribbon, std::make_shared<HardLevelsConfig>());
    // The name "deficit" gets group 2 and all others group 0. This and the configs are set before
    // Init runs.
    economics->services().cohort = [](std::string_view name) { return name == "deficit" ? 2 : 0; };
    economics->Init();
    bet = root->AddComponent<BetManager>();
    bet->SetProfileSource(source);
    boosters = root->AddComponent<GameBoostersManager>();
    boosters->SetProfileSource(source);
    prices = root->AddComponent<CoinPricesRewardsManager>();
    prices->SetProfileSource(source);
    prices->SetConfigs(glades, std::make_shared<CoinPricesConfig>());

    levels = std::make_shared<LevelsFactory>();
    levels->AddLevels(LevelLoader::ReadFolder(fs::path(TB_SOURCE_DIR) / "assets" / "levels").levels);
    {
      auto content = std::make_shared<LevelContentManager>(levels);
      // These names have to match level files read from the folder above.
      content->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, {"level_1", "level_2", "level_3", "level_4"}));
      LevelProgressServices services;
      services.profile = source;
      services.content = content;
      progress = std::make_shared<RadevoLevelProgressManager>(std::move(services));
    }

    GameStartServices& s = GameStarter::Services();
    // Resetting to defaults first means that nothing set by an earlier Bench remains.
    s = GameStartServices{};
    s.profile = source;
    s.accountant = Platform::SceneObject::HandleOf(accountant);
    // The cast gives a handle to the base type, which is what this service field is set from, and
    // not one to the derived manager.
    s.economicManager = Platform::SceneObject::HandleOf(static_cast<EconomicManager*>(economics));
    s.betManager = Platform::SceneObject::HandleOf(bet);
    s.boostersManager = Platform::SceneObject::HandleOf(boosters);
    s.coinPrices = Platform::SceneObject::HandleOf(prices);
    s.levelProgress = progress;
    // Adding up the map sizes makes use of each event without sending it anywhere.
    s.sendAnalytics = [this](const Corvanta::Analytics::HACustomEvent& e) { sent += static_cast<int64_t>(e.map().size()); };
    // Both scene callbacks agree at once and load nothing, which keeps the scene out of the
    // measured time.
    s.canSwitchScene = [](const std::string&, std::string&) { return true; };
    s.switchScene = [](const std::string&, std::string&) { return true; };
  }
  // This runs before any member is destroyed, so the handles and the callback holding `this` are
  // gone before what they point to.
  ~Bench() { GameStarter::Services() = GameStartServices{}; }

  // Members are destroyed in reverse order, so their order here matters: `storage` and `prefs` go
  // before `folder` deletes the database file, and the engine outlives `root` and its components.
  Platform::Engine engine;
  TempFolder folder;
  std::shared_ptr<Platform::Prefs> prefs;
  std::unique_ptr<DataStorage<UserProfileData>> storage;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> root;
  AccountantManager* accountant = nullptr;
  RadevoEconomicManager* economics = nullptr;
  BetManager* bet = nullptr;
  GameBoostersManager* boosters = nullptr;
  CoinPricesRewardsManager* prices = nullptr;
  std::shared_ptr<LevelsFactory> levels;
  std::shared_ptr<RadevoLevelProgressManager> progress;
  int64_t sent = 0;
};

// The balance module's choice alone: forced outcome, lock, ribbon draw (with refills), deficit rule.
void BM_ChooseOutcome(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  auto model = b.progress->GetGameModel(41, 5).model;
  if (!model) {
    state.SkipWithError("no level");
    return;
  }
  for (auto _ : state) {
    // The same model and profile serve every pass, so each choice starts from the state the last
    // one left.
    b.economics->UpdateBalance(*model, 900);
    benchmark::DoNotOptimize(model->TypeOfBalancer);
  }
}
// Argument 0 keeps the profile in memory and 1 saves it, so the gap between the two rows is the
// cost of saving.
BENCHMARK(BM_ChooseOutcome)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole regular level start from the map: a new starter, the next level's record read from its
// file, the charge at bet 2, the outcome, the bookkeeping and the analytics.
void BM_StartLevel(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  for (auto _ : state) {
    RadevoStartGameManager starter(nullptr, nullptr, nullptr, {}, nullptr);
    // A null model makes the starter find the next level's record itself, and that lookup is part
    // of the time.
    if (starter.StartGame("MapScreen", nullptr) != StartGameResult::Started) {
      state.SkipWithError(starter.LastError().c_str());
      break;
    }
  }
  // A value below the starting billion shows that the charges were really made.
  state.counters["coins_left"] = static_cast<double>(b.profile->Coins());
}
BENCHMARK(BM_StartLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same start with the record already read (the level-start dialog passes the record it
// prepared).
void BM_StartPreparedLevel(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  auto model = b.progress->GetGameModel(41, 5).model;
  if (!model) {
    state.SkipWithError("no level");
    return;
  }
  // The bet matches the one set in the profile, to keep this start comparable with BM_StartLevel.
  // The one record is then reused for every start.
  model->bet = 2;
  for (auto _ : state) {
    RadevoStartGameManager starter(nullptr, nullptr, nullptr, {}, nullptr);
    if (starter.StartGame("MapScreen", model) != StartGameResult::Started) {
      state.SkipWithError(starter.LastError().c_str());
      break;
    }
  }
}
BENCHMARK(BM_StartPreparedLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
