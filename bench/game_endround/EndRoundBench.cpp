// A complete regular round of the 60-card level, from its start to the saved result: a greedy
// player (a fitting field card, else the deck) who takes back every fourth move with the undo
// button, then the end of the round (the win, or leaving when the deck is empty), headless.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/table/RoundDriver.h"

namespace {

using namespace Tillbrook::Game;

// A file that cannot be opened yields an empty string here, not an error.
std::string LevelText(int n) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(n) + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The level text, profile and app object are made once, outside the timing; each iteration then
// times a new driver from loading the level to its closing frames.
void BM_GreedyRoundWithUndo60(benchmark::State& state) {
  // Declared first, so it is destroyed after all the other locals.
  Platform::Engine engine;
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  const std::string text = LevelText(16);
  auto profile = std::make_shared<UserProfileData>();
  profile->InitDefaultValuesOnCreate();
  profile->InjectChildData();
  auto app = Platform::SceneObject::Create("App");
  auto* accountant = app->AddComponent<AccountantManager>();
  accountant->SetProfile(profile);
  auto* economics = app->AddComponent<RadevoEconomicManager>();
  economics->SetProfileSource([profile] { return profile; });
  uint32_t seed = 1;
  int64_t moves = 0, undos = 0, wins = 0;
  for (auto _ : state) {
    // The profile is shared by all iterations, so the balance is set again to start each round
    // with the same coins.
    profile->coins = 100000;
    RoundDriverOptions options;
    options.seed = seed++;
    options.profile = profile;
    // The raw pointers captured here belong to components of the app object, which is destroyed
    // only after the loop, when no driver is left.
    options.makeScreen = [accountant, economics](Platform::SceneObject& object) -> GameScreen* {
      auto* screen = object.AddComponent<RadevoGameScreen>();
      RadevoRoundServices s;
      s.end.accountantManager = accountant;
      s.end.economicManager = economics;
      s.end.leave.switchScene = [](const std::string&) {};
      s.end.addProgress = [](const GameSessionModel&) {};
      s.end.leave.addStarsToRoulette = [](int32_t) {};
      s.cardCoinsBalance = std::make_shared<CardCoinsBalance>();
      screen->SetRoundServices(std::move(s));
      return screen;
    };
    RoundDriver driver(options);
    driver.LoadLevelText(text, "level_16");
    driver.Start();
    // The cast relies on makeScreen above, which creates exactly this type.
    auto* screen = static_cast<RadevoGameScreen*>(driver.screen());
    int n = 0;
    while (auto r = driver.PlayGreedyStep()) {
      // An undelivered step ends the play before it is counted as a move.
      if (!r->delivered()) break;
      // The button is pressed after moves 4, 8, 12 and so on, and only an accepted click counts as
      // an undo. Undoing does not lower n, so ten moves allow at most two undos.
      if (++n % 4 == 0 && screen->undoButton()->OnClick()) {
        ++undos;
        driver.Settle();
      }
    }
    moves += n;
    // A round already finished here counts as a win; any other is left through the map.
    if (!screen->endGameManager()->gameFinished())
      screen->endGameManager()->GoToMap();
    else
      ++wins;
    driver.Settle();
    driver.StepFrames(4);
    benchmark::DoNotOptimize(profile->threeLastGames);
  }
  // Totals are divided by the iterations by hand, so wins is a share: 30 wins in 40 rounds show as
  // 0.75.
  state.counters["moves/round"] = benchmark::Counter(double(moves) / double(state.iterations()));
  state.counters["undos/round"] = benchmark::Counter(double(undos) / double(state.iterations()));
  state.counters["wins"] = benchmark::Counter(double(wins) / double(state.iterations()));
  Platform::SceneObject::Destroy(app.get());
}
BENCHMARK(BM_GreedyRoundWithUndo60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
