#pragma once
// The duel opponent's table as the duel screen builds it, without the screen: its registry over the
// opponent's card factory, its open deck and queries, its field, deck and booster managers over a
// level written in the test, a deal that gives exactly the values the test scripts, the round's
// action queue, and the simulated opponent on a routine host stepped by the engine's manual clock.
// The player's table is only a field of cards whose number the test sets.

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/OpponentCards.h"
#include "events/pvp/round/OpponentTable.h"
#include "events/pvp/round/PvPAction.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game::DuelTesting {

// One card of a test level: rank 1..13 and suit 1..4 (rank 0: no value yet), the cards that cover
// it, its layer and kind.
struct Spec {
  int32_t id = 0;
  float x = 0, y = 0;
  int rank = 0, suit = 1;
  std::vector<int32_t> lockedBy = {};
  int32_t layer = 1;
  CARD_TYPE type = CARD_TYPE::REGULAR_CARD;
  int32_t extraCards = 0;  // a bonus card's
};

inline CardValuePtr Value(int rank, int suit) {
  if (rank <= 0) return nullptr;
  return std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(suit), static_cast<CARD_RANK>(rank));
}

// The field cards (each card lists the cards it covers from the others' lockedBy) and the deck,
// bottom first (the last is the top).
inline LevelModelPtr Level(const std::vector<Spec>& field, const std::vector<std::pair<int, int>>& deck = {}) {
  auto level = std::make_shared<LevelModel>();
  for (const Spec& s : field) {
    auto m = std::make_shared<CardModel>(s.id);
    m->x = s.x;
    m->y = s.y;
    m->layerId = s.layer;
    m->cardType = s.type;
    m->lockedBy = s.lockedBy;
    m->cardValue = Value(s.rank, s.suit);
    m->features.hasAdditionalCards = s.extraCards;
    level->cards.push_back(m);
  }
  for (const Spec& s : field)
    for (int32_t cover : s.lockedBy)
      for (auto& m : level->cards)
        if (m->id == cover) m->locks.push_back(s.id);
  int32_t id = 100;
  for (const auto& [rank, suit] : deck) {
    auto m = std::make_shared<CardModel>(id++);
    m->cardValue = Value(rank, suit);
    level->deck.push_back(m);
  }
  return level;
}

// The deal of a test: a card without a value gets the next scripted one; every call is counted.
class ScriptedDeal : public GameBalanceManager {
 public:
  using GameBalanceManager::GameBalanceManager;
  std::deque<std::pair<int, int>> values;
  int taps = 0, draws = 0, opened = 0, additions = 0;

  void DetectCardActions(const CardPtr&) override { ++taps; }
  void AddCards(bool) override { ++additions; }
  void OpenCardInOpenDeck(const CardPtr& card) override {
    ++draws;
    Give(card);
  }
  void OpenCardsOnField(std::span<const CardPtr> cards) override {
    for (const auto& c : cards) OpenCardsOnField(c);
  }
  void OpenCardsOnField(const CardPtr& card) override {
    ++opened;
    Give(card);
  }

 private:
  void Give(const CardPtr& card) {
    if (!card || !card->Model() || card->Model()->HasValue() || values.empty()) return;
    card->SetCardValue(Value(values.front().first, values.front().second));
    values.pop_front();
  }
};

// A skill record whose every draw the test knows: fixed delays, a miss chance, booster limits.
inline FakeOpponentData Skill(float drop = 1, float take = 1, float miss = 0, int32_t wildCards = 0, int32_t addCards = 0) {
  FakeOpponentData d;
  d.DropCardDelay = {drop, drop};
  d.TakeCardDelay = {take, take};
  d.MissingTurnChance = miss;
  d.MaxUseWCTimes = wildCards;
  d.MaxUseAddCardsTimes = addCards;
  return d;
}

class Host : public Platform::Component {};

struct DuelTable {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Duel");
  RoutineManager* routines = object->AddComponent<RoutineManager>();
  ActionManager log;
  Platform::RandomGenerator random{11};
  LevelModelPtr level;
  std::shared_ptr<GameSessionModel> session, playerSession;
  std::shared_ptr<OpponentCardsFactory> factory = std::make_shared<OpponentCardsFactory>(&random);
  std::shared_ptr<CardStorage> storage, playerStorage;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<Layers> layers = std::make_shared<Layers>();
  std::shared_ptr<ScriptedDeal> deal;
  std::shared_ptr<OpponentFieldManager> field;
  std::shared_ptr<OpponentDeckManager> deck;
  std::shared_ptr<OpponentBoostManager> boost;
  std::shared_ptr<FakeOpponentManager> opponent;
  int completed = 0, timers = 0;
  std::vector<RewardTypes> boosters;

  // The opponent's table over the level, its top deck card on the open deck; the player's field
  // holds `playerCards` cards. Step by step: the opponent is bound to its table without a routine
  // host, and the test takes its steps (DoAction) itself.
  void Build(LevelModelPtr lvl, FakeOpponentData skill, int32_t playerCards = 10, bool stepByStep = false) {
    level = std::move(lvl);
    session = std::make_shared<GameSessionModel>(GameType::PvP, level, nullptr);
    playerSession = std::make_shared<GameSessionModel>(GameType::PvP, level, nullptr);
    log.Start(false);
    storage = std::make_shared<CardStorage>(factory);
    for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD, TypesOfCardPlaces::DECK})
      storage->RegisterCardPlace(place);
    openDeck = std::make_shared<OpenDeckManager>(storage);
    unlocked = std::make_shared<UnlockedCardManager>(storage, openDeck);
    deal = std::make_shared<ScriptedDeal>(storage, unlocked, openDeck, session);
    playerStorage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    playerStorage->RegisterCardPlace(TypesOfCardPlaces::FIELD);
    SetPlayerCards(playerCards);
    opponent = std::make_shared<FakeOpponentManager>(stepByStep ? nullptr : routines, std::move(skill), &random);
    opponent->SetSpeed(1, 1, 1000);
    opponent->OnComplete.Add([this] { ++completed; });
    opponent->OnTimer.Add([this] { ++timers; });
    opponent->OnUseBooster.Add([this](RewardTypes t) { boosters.push_back(t); });
    field = std::make_shared<OpponentFieldManager>(layers);
    deck = std::make_shared<OpponentDeckManager>(storage, deal);
    boost = std::make_shared<OpponentBoostManager>(storage, layers->deck);
    field->Prepare(&log, deal, storage, openDeck, opponent, session);
    deck->Prepare(level->deck, layers->deck);
    CardPtr top;
    if (storage->TryGetLastCard(TypesOfCardPlaces::DECK, top)) storage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
    if (stepByStep) StartOpponent();
  }

  void SetPlayerCards(int32_t n) {
    for (const auto& c : playerStorage->CopyCards(TypesOfCardPlaces::FIELD)) playerStorage->RemoveCard(c);
    for (int32_t i = 0; i < n; ++i) {
      auto card = playerStorage->CreateCard(std::make_shared<CardModel>(0), nullptr);
      playerStorage->PopCard(card, TypesOfCardPlaces::FIELD);
    }
  }

  void StartOpponent() {
    opponent->Start(storage, playerStorage, unlocked, openDeck, field, deck, boost, deal, session, playerSession, nullptr);
  }

  // `seconds` of the manual clock, a frame every `dt`.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      log.Update();
      engine.Step(dt);
    }
  }

  std::vector<int32_t> Ids(TypesOfCardPlaces place) const {
    std::vector<int32_t> ids;
    for (const auto& c : storage->GetCards(place)) ids.push_back(c->Model()->id);
    return ids;
  }
  int32_t OpenTop() const {
    CardPtr top;
    return storage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) ? top->Model()->id : -1;
  }
  // The opponent's logged steps of one type.
  std::vector<std::shared_ptr<PvPAction>> Logged(const std::string& type) const {
    std::vector<std::shared_ptr<PvPAction>> out;
    for (const auto& a : log.GetAllActions<PvPAction>())
      if (a->type == type) out.push_back(a);
    return out;
  }
  static std::vector<int32_t> IdsOf(const CardList& cards) {
    std::vector<int32_t> ids;
    for (const auto& c : cards) ids.push_back(c->Model()->id);
    return ids;
  }
};

}  // namespace Tillbrook::Game::DuelTesting
