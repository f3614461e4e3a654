/*
 * Puts the ledger, price and booster modules on one scene object over a single shared profile, so
 * a test can act through one module and read the effect in the profile, the sent events or the
 * captured currency actions. The same modules are bundled for reward code by Services(), which
 * also counts cloud saves. Album packs go through a registry to a double that tests switch on and
 * off through its public flags.
 */
#pragma once
// The economy's modules over one player profile, headless: the ledger, the coin prices, the
// boosters, an album's pack granter and the analytics they report to, with a main queue in fast mode whose
// currency actions are kept for the tests to read.
#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "platform/engine/SceneObject.h"
#include "services/BaseAnalyticsManager.h"
#include "src/core/AppTestSupport.h"

namespace EconomyTest {

using namespace Tillbrook::Game;

// Glades whose level price is `levelPrice`, with undo, extra-cards and wild-card steps.
inline std::shared_ptr<GladesBalanceConfig> Glades(int32_t levelPrice, int count = 3) {
  auto glades = std::make_shared<GladesBalanceConfig>();
  for (int i = 1; i <= count; ++i) {
    GladeBalanceData glade;
    glade.Stars = 10 * i;
    // The running total of Stars up to this glade: for i = 3 it is 10 * 3 * 4 / 2 = 60, which is
    // 10 + 20 + 30.
    glade.OverallStars = 10 * i * (i + 1) / 2;
    glade.Prices.levelPrice = levelPrice;
    glade.Prices.harvest = 200 * i;
    glade.Prices.undo.definedSteps = {100, 200, 300};
    glade.Prices.extraCards.definedSteps = {500, 700};
    glade.Prices.wildCard.definedSteps = {400};
    glade.BoosterPrices = {BoosterPrice{BoosterType::BoosterTornado, 1500}};
    glades->Glades.push_back(glade);
  }
  return glades;
}

// The album as the economy sees it: the packs it takes while its event runs and each kind's coin value.
class TestAlbumPacks : public IAlbumPackGranter {
 public:
  bool running = false;
  bool offers = false;
  std::vector<int32_t> goldEquivalents{100, 250, 600};
  struct Added {
    int32_t pack, count;
    std::string source;
  };
  std::vector<Added> added;

  bool TakesPacks() const override { return running; }
  void AddPacks(int32_t packIndex, int32_t count, const std::string& source) override {
    // Recorded whatever `running` says, so packs added while the event is off show up here too.
    added.push_back({packIndex, count, source});
  }
  std::optional<int32_t> PackCoinValue(int32_t packIndex) const override {
    // With the three default values, -1 and 3 give nullopt; the check must precede the cast, which
    // would turn a negative index into a huge one.
    if (packIndex < 0 || packIndex >= static_cast<int32_t>(goldEquivalents.size())) return std::nullopt;
    return goldEquivalents[static_cast<size_t>(packIndex)];
  }
  bool IsOffersWithPacksActive() const override { return offers; }
};

struct EconomyWorld {
  explicit EconomyWorld(int32_t coins = 1000) {
    profile = std::make_shared<UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    profile->coins = coins;
    root = Platform::SceneObject::Create("App");
    analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    accountant = root->AddComponent<AccountantManager>();
    accountant->SetProfile(profile);
    accountant->SetAnalyticsManager(analytics);
    prices = root->AddComponent<CoinPricesRewardsManager>();
    // The source holds its own pointer to this profile, so assigning another to `profile` later
    // would not reach the modules.
    auto source = [p = profile] { return p; };
    prices->SetProfileSource(source);
    // Must exist before SetPrices, which hands this member on together with the glades.
    config = std::make_shared<CoinPricesConfig>();
    SetPrices(Glades(1000));
    boosters = root->AddComponent<GameBoostersManager>();
    boosters->SetProfileSource(source);
    boosters->SetAnalyticsManager(analytics);
    albumPacks->Register(album);
    queue = std::make_unique<ActionManager>();
    queue->Start(true);
    queue->AddListenerOfAdding<CurrencyAction>(
        [this](const BaseAction::ActionPtr& a) { currencyActions.push_back(std::static_pointer_cast<CurrencyAction>(a)); });
  }
  ~EconomyWorld() {
    // Reset by hand so the queue goes while the components still exist; left to member
    // destruction, it would go after the scene object.
    queue.reset();
    if (root) Platform::SceneObject::Destroy(root.get());
  }

  void SetPrices(std::shared_ptr<GladesBalanceConfig> glades) {
    // The parameter is empty after the move, so the next line has to read the member.
    this->glades = std::move(glades);
    prices->SetConfigs(this->glades, config);
  }

  RewardServices Services() {
    RewardServices s;
    s.WithLedger(accountant).WithPrices(prices).WithBoosters(boosters).WithAlbumPacks(albumPacks);
    // The raw queue pointer and the captured `this` mean the bundle must not outlive this world.
    s.actionQueue = [q = queue.get()] { return q; };
    s.saveProgressOnCloud = [this] { ++cloudSaves; };
    return s;
  }

  // The events of that name sent so far.
  std::vector<Corvanta::Analytics::HACustomEvent> Sent(const std::string& name) const {
    std::vector<Corvanta::Analytics::HACustomEvent> out;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) out.push_back(e);
    return out;
  }
  static int64_t IntParam(const Corvanta::Analytics::HACustomEvent& e, const std::string& key) {
    const auto* v = e.Find(key);
    // A missing parameter and one of another type both give INT64_MIN, so the test's comparison
    // fails instead of std::get throwing.
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : INT64_MIN;
  }
  static std::string TextParam(const Corvanta::Analytics::HACustomEvent& e, const std::string& key) {
    const auto* v = e.Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("<none>");
  }

  int32_t FreeCount(RewardTypes type) const { return profile->FreeHelpers->GetCountByType(type); }

  // Declared first and so destroyed last, after the members that may need the engine or clock.
  AppTest::World world;  // the engine and a clock the tests move
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> root;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  AccountantManager* accountant = nullptr;
  CoinPricesRewardsManager* prices = nullptr;
  std::shared_ptr<CoinPricesConfig> config;
  std::shared_ptr<GladesBalanceConfig> glades;
  GameBoostersManager* boosters = nullptr;
  std::shared_ptr<TestAlbumPacks> album = std::make_shared<TestAlbumPacks>();
  std::shared_ptr<AlbumPackRegistry> albumPacks = std::make_shared<AlbumPackRegistry>();
  std::unique_ptr<ActionManager> queue;
  std::vector<std::shared_ptr<CurrencyAction>> currencyActions;
  int cloudSaves = 0;
};

// A reward view whose flights start at a fixed point and count their landings.
class CountingDropContainer : public IRewardDropContainer {
 public:
  Platform::Vector3 CoinsRewardPosition() const override { return {3, 4, 0}; }
  std::function<void()> OnFlyingAnimationCompleted() const override {
    // Only running the callback counts a landing, not asking for it. It shares ownership of the
    // counter, so it may run after the container is gone.
    return [landed = landed_] { ++*landed; };
  }
  int Landed() const { return *landed_; }

 private:
  std::shared_ptr<int> landed_ = std::make_shared<int>(0);
};

}  // namespace EconomyTest
