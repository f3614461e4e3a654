#pragma once
// A headless round with its end: the regular round's screen over the round driver, a profile whose
// every announced change is kept as the saved copy, the coin ledger and the balance module, and
// small level texts with preset values so that scripts of taps are known to play out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/UndoManager.h"
#include "round/table/RoundDriver.h"
#include "services/AnalyticsEvent.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game::EndRoundTesting {

// One preset card: rank 1..13, suit 1..4 (1 spades, 2 hearts, 3 diamonds, 4 clubs).
struct V {
  int rank;
  int suit;
};

inline nlohmann::json Value(V v) { return {{"suit", v.suit}, {"rank", v.rank}}; }

// Every field card gets its entry of the level-start animation, in file order.
inline nlohmann::json& WithStartAnimation(nlohmann::json& level) {
  nlohmann::json entries = nlohmann::json::array();
  int index = 0;
  for (const auto& card : level["cards"]) entries.push_back({{"cardId", card["id"]}, {"index", index++}});
  level["animation"] = entries;
  return level;
}

// A level of free, open field cards in one row (each playable when it fits) and a deck whose last
// entry is the first card turned. The purposes and prices are given; the prices' undo is 10 then
// +10, the drop reward 10, 20, then +5 up to 40, the unused cards 10, 15, 20 ...
inline nlohmann::json RowLevel(const std::vector<V>& field, const std::vector<V>& deck,
                               nlohmann::json purposes = nlohmann::json::array({{{"steps", 4}, {"rewardType", 2}}})) {
  nlohmann::json level;
  nlohmann::json ids = nlohmann::json::array();
  nlohmann::json cards = nlohmann::json::array();
  for (size_t i = 0; i < field.size(); ++i) {
    const int id = int(i) + 1;
    ids.push_back(id);
    cards.push_back(
        {{"id", id}, {"x", -6.0 + 1.2 * double(i)}, {"y", 0.0}, {"layerId", 1}, {"open", true}, {"cardValue", Value(field[i])}});
  }
  level["layers"] = nlohmann::json::array({{{"id", 1}, {"cardIds", ids}}});
  level["cards"] = cards;
  nlohmann::json d = nlohmann::json::array();
  for (size_t i = 0; i < deck.size(); ++i) d.push_back({{"id", 100 + int(i)}, {"cardValue", Value(deck[i])}});
  level["deck"] = d;
  level["purposes"] = purposes;
  level["prices"] = {{"undo", {{"startedPrice", 10}, {"maxPrice", 100}, {"additionalPrice", 10}}},
                     {"wildCard", {{"startedPrice", 100}, {"maxPrice", 300}, {"additionalPrice", 50}}},
                     {"addCards", {{"definedSteps", {150, 200}}}},
                     {"dropCard", {{"definedSteps", {10, 20}}, {"additionalPrice", 5}, {"maxPrice", 40}}},
                     {"unusedCards", {{"startedPrice", 10}, {"maxPrice", 100}, {"additionalPrice", 5}}},
                     {"priceOfLevel", 100},
                     {"amountCoinsInReward", 25},
                     {"roundTo", 5}};
  return WithStartAnimation(level);
}

// A level whose second row is covered by the first: dropping a top card frees the card below it.
inline nlohmann::json CoveredLevel(V top, V below, const std::vector<V>& deck) {
  nlohmann::json level = RowLevel({top}, deck);
  level["layers"] = nlohmann::json::array({{{"id", 1}, {"cardIds", {2}}}, {{"id", 2}, {"cardIds", {1}}}});
  level["cards"][0]["layerId"] = 2;
  level["cards"][0]["locks"] = {2};
  level["cards"].push_back({{"id", 2}, {"x", 0.0}, {"y", 1.0}, {"layerId", 1}, {"lockedBy", {1}}, {"cardValue", Value(below)}});
  return WithStartAnimation(level);
}

// Every analytics event the round sends.
struct EventLog {
  EventLog() {
    Analytics::SetBalanceEventObserver([this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e); });
  }
  ~EventLog() { Analytics::SetBalanceEventObserver(nullptr); }
  std::vector<const Corvanta::Analytics::HACustomEvent*> Named(const std::string& name) const {
    std::vector<const Corvanta::Analytics::HACustomEvent*> out;
    for (const auto& e : events)
      if (e.name() == name) out.push_back(&e);
    return out;
  }
  std::vector<Corvanta::Analytics::HACustomEvent> events;
};

// Every sound played through the sound slot, in order.
struct SoundLog {
  SoundLog() {
    UiServices::dialogSound = [this](SoundKey key) { keys.push_back(key); };
  }
  ~SoundLog() { UiServices::dialogSound = nullptr; }
  int Count(SoundKey key) const { return static_cast<int>(std::count(keys.begin(), keys.end(), key)); }
  std::vector<SoundKey> keys;
};

template <class T>
T Param(const Corvanta::Analytics::HACustomEvent& e, const std::string& key) {
  const auto* v = e.Find(key);
  if (!v) throw std::runtime_error("no parameter " + key + " in " + e.name());
  return std::get<T>(*v);
}

// The player's profile and the application modules a round ends through.
struct World {
  // `from`: the stored text of a profile to start from (a replay starts from the same one).
  explicit World(int32_t coins = 1000, const std::string& from = {}) {
    profile = std::make_shared<UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    if (!from.empty()) {
      JsonReadReport report;
      profile->ReadJson(Json::parse(from), report);
    }
    profile->InjectChildData();
    profile->coins = coins;
    initial = Current();
    // The saved copy: what the storage would have written at the last announced change.
    profile->OnUpdated.Add([this](DataItem& item) {
      saved.clear();
      item.WriteText(saved);
      ++saves;
    });
    app = Platform::SceneObject::Create("App");
    accountant = app->AddComponent<AccountantManager>();
    accountant->SetProfile(profile);
    economics = app->AddComponent<RadevoEconomicManager>();
    auto p = profile;
    economics->SetProfileSource([p] { return p; });
    liveOps = app->AddComponent<LiveOpsManager>();
  }
  ~World() {
    if (app) Platform::SceneObject::Destroy(app.get());
  }
  std::string Current() const {
    std::string now;
    profile->WriteText(now);
    return now;
  }

  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> app;
  AccountantManager* accountant = nullptr;
  RadevoEconomicManager* economics = nullptr;
  // The live-ops module every round of the world plays with (no event until a test adds one).
  LiveOpsManager* liveOps = nullptr;
  std::string initial;
  std::string saved;
  int saves = 0;
};

struct RoundOptions {
  uint32_t seed = 1;
  int32_t bet = 1;
  IRoundEndDialogs* dialogs = nullptr;
  std::shared_ptr<CardCoinsBalance> coinCards;  // none: no coin cards
  std::optional<RadevoPrices> gladePrices;
  std::vector<std::string>* switchedScenes = nullptr;
  // Makes the round's HUD; none: the round plays without one.
  std::function<std::shared_ptr<IRoundHudView>(RadevoGameScreen&)> makeHud;
  // Makes the round's tutorial; none: no tips.
  std::function<std::shared_ptr<IRoundLearning>(RadevoGameScreen&)> makeLearning;
  // Runs on the loaded session before the round starts (what the level start adds to it).
  std::function<void(GameSessionModel&)> beforeStart;
  // The mechanics' view factory; none: the round's mechanics play without views.
  std::shared_ptr<IMechanicsFactory> mechanicsFactory;
  // The boosters the level started with, and the deal's predicted outcome.
  std::vector<BoosterType> boosters;
  GameBalancers balancer = GameBalancers::Default;
  // The round's results as the missions hear them, in order; none: not heard.
  std::vector<std::pair<std::string, int32_t>>* missionReports = nullptr;
};

// The round driver over the regular round's screen.
class Round {
 public:
  Round(World& world, const nlohmann::json& level, RoundOptions options = {}) : world_(world) {
    RoundDriverOptions o;
    o.seed = options.seed;
    o.profile = world.profile;
    o.frameSeconds = 0.05f;
    o.mechanicsFactory = options.mechanicsFactory;
    o.balancer = options.balancer;
    o.liveOps = world.liveOps;
    auto* w = &world;
    o.makeScreen = [w, options](Platform::SceneObject& object) -> GameScreen* {
      auto* screen = object.AddComponent<RadevoGameScreen>();
      RadevoRoundServices s;
      s.end.accountantManager = w->accountant;
      s.end.economicManager = w->economics;
      s.end.liveOps = w->liveOps;
      s.end.dialogs = options.dialogs;
      s.end.gladePrices = options.gladePrices;
      auto* scenes = options.switchedScenes;
      s.end.leave.switchScene = [scenes](const std::string& scene) {
        if (scenes) scenes->push_back(scene);
      };
      s.end.addProgress = [](const GameSessionModel&) {};
      if (auto* reports = options.missionReports)
        s.end.reportMission = [reports](std::string_view mission, int32_t value) {
          reports->emplace_back(std::string(mission), value);
        };
      s.end.leave.addStarsToRoulette = [](int32_t) {};
      s.makeHud = options.makeHud;
      s.makeLearning = options.makeLearning;
      s.boosters = [boosters = options.boosters] { return boosters; };
      s.cardCoinsBalance = options.coinCards ? options.coinCards : std::make_shared<CardCoinsBalance>();
      screen->SetRoundServices(std::move(s));
      return screen;
    };
    driver = std::make_unique<RoundDriver>(o);
    std::string error;
    loaded = driver->LoadLevelText(level.dump(), "test_level", &error);
    EXPECT_TRUE(loaded) << error;
    if (loaded) {
      driver->session()->bet = options.bet;
      driver->session()->globalLevelId = 12;
      if (options.beforeStart) options.beforeStart(*driver->session());
      started = driver->Start();
      EXPECT_TRUE(started);
    }
  }

  RadevoGameScreen* screen() const { return static_cast<RadevoGameScreen*>(driver->screen()); }
  CardStorage& storage() const { return *screen()->cardStorage(); }
  RadevoEndGameManager& end() const { return *screen()->endGameManager(); }
  RadevoStreakManager& streak() const { return *screen()->streakManager(); }
  RadevoCoinsManager& coins() const { return *screen()->coinsManager(); }
  int32_t Pending() const { return world_.accountant->PendingCoins(); }

  TapResult Tap(int32_t id) { return driver->TapCard(id); }
  TapResult Draw() { return driver->TapDeck(); }
  void Undo() {
    screen()->radevoUndoManager()->DetectUndoCardActions();
    driver->Settle();
  }
  // Runs frames until the round's end has played out (the dialog steps and waits).
  void Finish(int frames = 60) { driver->StepFrames(frames); }

  std::unique_ptr<RoundDriver> driver;
  bool loaded = false;
  bool started = false;

 private:
  World& world_;
};

}  // namespace Tillbrook::Game::EndRoundTesting

namespace Tillbrook::Game::EndRoundTesting {

inline nlohmann::json ReadLevel(int number) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(number) + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

}  // namespace Tillbrook::Game::EndRoundTesting
