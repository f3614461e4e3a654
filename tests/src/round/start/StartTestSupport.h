/*
 * Builds everything a level start needs around one player profile and publishes it through the
 * static GameStarter::Services(). The components share that profile, so a change a test makes to
 * it reaches them all, and the level progress draws on four identical level texts. The service
 * callbacks write into StartWorld's own vectors and read its two flags, so a test sets the flags,
 * starts a level and then reads what was recorded. Because the services are global, two worlds
 * must not overlap: a second one replaces the first one's services, and either destructor empties
 * them.
 */
#pragma once
// A headless application for the level-start tests: the ledger, the balance module, the bet, the
// boosters and the coin prices as components over one profile, the level progress over small
// level texts, and services that record the scene switches and analytics.
#include <gtest/gtest.h>
#include "src/game/table/TableTestLevels.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Random.h"
#include "round/start/GameStarter.h"
#include "src/core/AppTestSupport.h"

namespace StartTest {

using namespace Tillbrook::Game;

// A sound three-card level with a deck of three and a price of 100: the table tests' own.
using TableTest::SmallLevel;

// Glades with a level price of 1000 and a first extra-cards price of 500.
inline std::shared_ptr<GladesBalanceConfig> Glades(int count = 3) {
  auto glades = std::make_shared<GladesBalanceConfig>();
  for (int i = 1; i <= count; ++i) {
    GladeBalanceData glade;
    glade.Background = 10 + i;
    glade.Stars = 10 * i;
    // The running total of Stars up to this glade: for i = 3 it is 10 * 3 * 4 / 2 = 60, which is
    // 10 + 20 + 30.
    glade.OverallStars = 10 * i * (i + 1) / 2;
    glade.Prices.levelPrice = 1000;
    glade.Prices.extraCards.definedSteps = {500, 700};
    // The weight differs per glade, so a test can tell from the value which glade was used.
    glade.WinRate.victoryWeight = i;
    glade.HalfRewards.targetPoints = i;
    glades->Glades.push_back(glade);
  }
  return glades;
}

inline GameBalancersBox Box(std::initializer_list<std::pair<GameBalancers, int32_t>> entries) {
  GameBalancersBox box;
  for (const auto& [k, v] : entries) box.Set(k, v);
  return box;
}

// The callbacks hold this, so the object must stay where it was built; the unique_ptr member and
// the declared destructor leave it neither copyable nor movable.
struct StartWorld {
  StartWorld() {
    // A fixed seed makes the random draws repeat from run to run.
    Platform::Random::InitState(7);
    profile = std::make_shared<UserProfileData>();
    profile->SetCoins(10000);
    profile->SetCurrentBet(1);
    // The source holds its own pointer to the profile. Tests should change the profile's fields,
    // since assigning a new object to the profile member would not reach the components.
    auto source = [p = profile] { return p; };

    root = Platform::SceneObject::Create("App");
    accountant = root->AddComponent<AccountantManager>();
    accountant->SetProfile(profile);
    economics = root->AddComponent<RadevoEconomicManager>();
    economics->SetProfileSource(source);
    ribbon = std::make_shared<RibbonStrategyConfig>();
    ribbon->BalancerBoxes = {Box({{GameBalancers::VictoryWith1Or2Cards, 2}, {GameBalancers::DefeatWith1Or2Cards, 1}})};
    glades = Glades();
    hard = std::make_shared<HardLevelsConfig>();
    economics->SetConfigs(glades, ribbon, hard);
    economics->Init();
    bet = root->AddComponent<BetManager>();
    bet->SetProfileSource(source);
    boosters = root->AddComponent<GameBoostersManager>();
    boosters->SetProfileSource(source);
    prices = root->AddComponent<CoinPricesRewardsManager>();
    prices->SetProfileSource(source);
    prices->SetConfigs(glades, std::make_shared<CoinPricesConfig>());

    levels = std::make_shared<LevelsFactory>();
    // The names level_1 to level_4 must match the content list below.
    for (int i = 1; i <= 4; ++i) levels->AddAsset("level_" + std::to_string(i), SmallLevel().dump());
    {
      auto content = std::make_shared<LevelContentManager>(levels);
      content->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, {"level_1", "level_2", "level_3", "level_4"}));
      LevelProgressServices services;
      services.profile = source;
      services.content = content;
      progress = std::make_shared<RadevoLevelProgressManager>(std::move(services));
    }

    queue = std::make_unique<ActionManager>();
    queue->Start(true);

    GameStartServices& s = GameStarter::Services();
    // Starts from empty services, so nothing set by an earlier test carries over.
    s = GameStartServices{};
    s.profile = source;
    s.accountant = Platform::SceneObject::HandleOf(accountant);
    s.economicManager = Platform::SceneObject::HandleOf(static_cast<EconomicManager*>(economics));
    s.betManager = Platform::SceneObject::HandleOf(bet);
    s.boostersManager = Platform::SceneObject::HandleOf(boosters);
    s.coinPrices = Platform::SceneObject::HandleOf(prices);
    s.levelProgress = progress;
    // A raw pointer: queue keeps the ownership, and the destructor clears the services before
    // queue goes.
    s.actionManager = queue.get();
    s.sendAnalytics = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e); };
    s.addSessionLevel = [this](const std::string& name) { sessionLevels.push_back(name); };
    s.sessionIndex = [] { return int64_t{3}; };
    // The flags are read at the time of the call, so a test may flip them after construction. The
    // reason is written only on a refusal.
    s.canSwitchScene = [this](const std::string&, std::string& why) {
      if (sceneAvailable) return true;
      why = "scene missing on purpose";
      return false;
    };
    s.switchScene = [this](const std::string& scene, std::string& why) {
      if (!switchWorks) {
        why = "switch refused on purpose";
        return false;
      }
      // Reached only when the switch succeeds, so a refused switch leaves switchedTo unchanged.
      switchedTo.push_back(scene);
      return true;
    };
    GameStarter::ResetSharedState();
    GameStarter::Services().sessions = std::make_shared<GameSessionStorage>();
  }
  ~StartWorld() {
    // This runs before the members are destroyed, so the global services never keep callbacks or a
    // queue pointer into a dead world.
    GameStarter::Services() = GameStartServices{};
    GameStarter::ResetSharedState();
  }

  void SetFreeLevels(int32_t n) { profile->FreeHelpers->freeRound.value = n; }
  int32_t FreeLevels() const { return profile->FreeHelpers->freeRound.value; }
  // Events of a name, in order.
  std::vector<const Corvanta::Analytics::HACustomEvent*> Events(const std::string& name) const {
    // The pointers lead into the events vector; recording another event may reallocate it and
    // leave them dangling, so fetch them again after each further start.
    std::vector<const Corvanta::Analytics::HACustomEvent*> out;
    for (const auto& e : events)
      if (e.name() == name) out.push_back(&e);
    return out;
  }
  template <class T>
  static T Param(const Corvanta::Analytics::HACustomEvent& e, const std::string& key) {
    const auto* v = e.Find(key);
    // A missing key fails the test without stopping it, and the caller gets a default value. A key
    // holding another type makes std::get throw.
    EXPECT_NE(v, nullptr) << key;
    return v ? std::get<T>(*v) : T{};
  }

  // Declared first, so it is ready before the constructor body runs and is destroyed after all the
  // other members.
  AppTest::World world;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> root;
  AccountantManager* accountant = nullptr;
  RadevoEconomicManager* economics = nullptr;
  BetManager* bet = nullptr;
  GameBoostersManager* boosters = nullptr;
  CoinPricesRewardsManager* prices = nullptr;
  std::shared_ptr<RibbonStrategyConfig> ribbon;
  std::shared_ptr<GladesBalanceConfig> glades;
  std::shared_ptr<HardLevelsConfig> hard;
  std::shared_ptr<LevelsFactory> levels;
  std::shared_ptr<RadevoLevelProgressManager> progress;
  std::unique_ptr<ActionManager> queue;
  std::vector<Corvanta::Analytics::HACustomEvent> events;
  std::vector<std::string> sessionLevels;
  std::vector<std::string> switchedTo;
  bool sceneAvailable = true;
  bool switchWorks = true;
};

}  // namespace StartTest
