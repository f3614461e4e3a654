/*
 * Builds the garden event the way the game reaches it: World ties a profile, a ledger, a one-run
 * calendar and the rules together, and its Start() has the live-ops module create the event. Tests
 * change the rules or the profile before Start(), then read results through Record() and Sent().
 * Deck is separate and supplies a round's cards, handed to a game part through Context(). Tier()
 * and Rules() give small round numbers, so that expected values can be worked out by hand.
 */
#pragma once
// The vegetables over a held clock and a calendar with one run: the live-ops module makes the event
// as the game does, with a ledger over the player's profile; a round's deck of plain cards.
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/vegetables/VegetablesManager.h"
#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "services/analytics/AnalyticsEvent.h"

namespace VegetablesTesting {

using namespace Tillbrook::Game;
using namespace LiveOpsTest;

// A tier of stages at the given drops, weighing the stage's number in kilograms (twice in pounds),
// each stage paying 10 coins per stage number.
inline VegetablesStageConfigs Tier(std::vector<int32_t> drops) {
  // Tier({0, 20, 50}) gives stage 2 a mark of 50 drops, 2 kilograms, 4 pounds and 20 coins.
  VegetablesStageConfigs tier;
  for (size_t i = 0; i < drops.size(); ++i) {
    StageConfig s;
    s.dropsRequired = drops[i];
    s.kilograms = static_cast<int32_t>(i);
    s.pounds = 2 * static_cast<int32_t>(i);
    // The first stage is the starting state and gets no reward.
    if (i > 0) s.rewardDatas = {RewardData{RewardTypes::coins, 10 * static_cast<int32_t>(i), ""}};
    tier._stageConfigs.push_back(s);
  }
  return tier;
}

inline std::shared_ptr<VegetablesConfig> Rules() {
  // A new object at each call, so a test can change its rules without touching those of another.
  auto c = std::make_shared<VegetablesConfig>();
  // One card's drops are worth two pours.
  c->DropsPerCard = 20;
  c->dropsPerPour = 10;
  c->freeInitialDropsAmount = 30;
  // At 10 drops a pour, stage 1 comes after two pours and stage 2 after five.
  c->stageConfigs = {Tier({0, 20, 50})};
  // Rare pays a sum of its own, so a test can tell from the coins that a golden carrot was
  // harvested.
  for (GrowType kind : {GrowType::Common, GrowType::Uncommon, GrowType::Rare})
    c->vegetableRewardsMap.Set(kind, {{RewardData{RewardTypes::coins, kind == GrowType::Rare ? 100 : 5, ""}}});
  return c;
}

// A deck of plain cards (`unsuitable` of them hold coins, so they may carry no drops).
struct Deck {
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  // Built from the level, so it has to be declared after it.
  std::shared_ptr<GameSessionModel> session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  explicit Deck(int cards, int unsuitable = 0, float rewardMultiplier = 1.0f) {
    using P = TypesOfCardPlaces;
    // The places are registered before any card is moved into one of them.
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::NEXT_PATTERNS, P::CLOUD}) storage->RegisterCardPlace(p);
    session->rewardMultiplier = rewardMultiplier;
    for (int i = 0; i < cards; ++i) {
      auto model = std::make_shared<CardModel>(i + 1);
      model->cardType = CARD_TYPE::REGULAR_CARD;
      model->patternId = -1;
      // Cards with coins are created first and so lie at the bottom; the last cards, at the top of
      // the deck, are plain.
      if (i < unsuitable) model->coins = 5;
      CardPtr card = storage->CreateCard(model, layer);
      storage->PopCard(card, P::DECK);
    }
  }
  // Shares the session and the storage with the deck, so cards moved after Init() are seen by the
  // part as well.
  LiveOpsRoundContext Context() const {
    LiveOpsRoundContext c;
    c.gameSessionModel = session;
    c.cardStorage = storage;
    return c;
  }
};

// Member order matters: the clock is held and the engine exists before the scene objects are made,
// and the bank comes before the ledger that is added to it. The lambdas given out in Start()
// capture this object, so it must stay in place while the event is in use.
struct World {
  static constexpr int64_t kStart = 10 * kDay;
  static constexpr int64_t kEnd = 13 * kDay;
  // One hour into the run, which lasts from day 10 to day 13 after the install.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::vector<Corvanta::Analytics::HACustomEvent> sent;
  std::shared_ptr<Platform::SceneObject> host;
  // Null until Start(); the scene object in host carries the component.
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<VegetablesConfig> rules = Rules();
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = bank->AddComponent<AccountantManager>();

  // Passing a profile that has already been used starts the event over its stored record, as after
  // a restart of the game.
  explicit World(std::shared_ptr<UserProfileData> p = std::make_shared<UserProfileData>()) : profile(std::move(p)) {
    ledger->SetProfile(profile);
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    calendar->map = Calendar({Entry("vegetables_1", LiveOpsEventType::Vegetables, kInstallDay + kStart, kInstallDay + kEnd)});
  }
  // The services and configurations are given before Init(), and the event is looked up only after
  // a first Tick(). The result is null if no such event runs.
  std::shared_ptr<VegetablesManager> Start() {
    VegetablesServices s;
    // Reads the member at each call, so it follows a replaced rules object too.
    s.config = [this] { return std::shared_ptr<const VegetablesConfig>(rules); };
    s.rewards = RewardServices().WithLedger(ledger);
    services->Provide(std::move(s));
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const Corvanta::Analytics::HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<VegetablesManager>(liveOps->ManagerOfType("Vegetables"));
  }
  VegetablesUserData& Record() const { return *profile->VegetablesUserData; }
  int Sent(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match; the count covers everything sent since this object was
    // made.
    for (const auto& e : sent) n += e.name() == name;
    return n;
  }
};

}  // namespace VegetablesTesting
