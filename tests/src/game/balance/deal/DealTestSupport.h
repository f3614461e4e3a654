#pragma once
// A round's registry and queries built by hand: cards with chosen values in chosen places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/balance/PredictedDealFactory.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game::DealTesting {

// An undo source the test raises by hand.
class ManualUndoManager : public IUndoManager {
 public:
  void DetectUndoCardActions() override {}
  void Destroy() override {}
};

class DealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Random::InitState(1234);
    level = std::make_shared<LevelModel>();
    // The round of an empty level: its places and queries, for cards the test lays out by hand.
    session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
    undo = std::make_shared<ManualUndoManager>();
    RoundModelSetup setup;
    setup.session = session;
    setup.makeUndo = [this](const RoundModel&) { return undo; };
    round = std::make_unique<RoundModel>(std::move(setup));
    storage = round->cardStorage();
    openDeck = round->openDeckManager();
    unlocked = round->unlockedCardManager();
  }

  // A card in `place`; a rank without a suit gets spades. `coveredBy` lists the covering ids.
  CardPtr AddCard(TypesOfCardPlaces place, CARD_RANK rank = CARD_RANK::NONE, std::vector<int32_t> coveredBy = {},
                  CARD_TYPE type = CARD_TYPE::REGULAR_CARD, CARD_SUIT suit = CARD_SUIT::NONE) {
    auto model = std::make_shared<CardModel>(0);
    model->cardType = type;
    if (rank != CARD_RANK::NONE && suit == CARD_SUIT::NONE) suit = CARD_SUIT::SPADES;
    model->cardValue = std::make_shared<CardValueModel>(suit, rank);
    model->lockedBy = std::move(coveredBy);
    auto card = storage->CreateCard(model, nullptr);
    storage->PopCard(card, place);
    return card;
  }
  // `n` valueless cards in `place`, each covered by a card that is not there.
  void Fill(TypesOfCardPlaces place, int n) {
    for (int i = 0; i < n; ++i) AddCard(place, CARD_RANK::NONE, {9999});
  }
  // The level layout's card count (the behaviours' start count).
  void SetLayoutCards(int n) {
    level->cards.clear();
    for (int i = 0; i < n; ++i) level->cards.push_back(std::make_shared<CardModel>(5000 + i));
  }

  PredictedDealServices Services(int truthful = 0, int generator = 0) {
    PredictedDealServices s;
    s.cohort = [truthful, generator](std::string_view test) {
      if (test == PredictedResultGameBalanceManager::kMoreTruthfulBalance) return truthful;
      if (test == PredictedResultGameBalanceManager::kNewChainGenerator) return generator;
      return 0;
    };
    s.extraCardBoxes = boxes;
    return s;
  }
  template <class T = PredictedResultGameBalanceManager>
  std::shared_ptr<T> MakeDeal(GameBalancers predicted, int truthful = 0, int generator = 0) {
    session->TypeOfBalancer = predicted;
    return PredictedResultGameBalanceManager::Create<T>(storage, unlocked, openDeck, undo, session, addCards,
                                                        Services(truthful, generator));
  }

  static CARD_RANK Rank(const CardPtr& card) {
    return card && card->Model() && card->Model()->cardValue ? card->Model()->cardValue->rank : CARD_RANK::NONE;
  }
  static bool Fits(const CardPtr& a, const CardPtr& b) { return GameRules::AreNeighbors(*a->Model(), *b->Model()); }
  bool FitsAnyAvailable(const CardPtr& card) const {
    for (const auto& c : unlocked->GetAvailableOpenedCard())
      if (c != card && Fits(card, c)) return true;
    return false;
  }

  LevelModelPtr level;
  std::unique_ptr<RoundModel> round;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<GameSessionModel> session;
  std::shared_ptr<ManualUndoManager> undo;
  std::shared_ptr<AddCardsConfigsContainer> addCards;
  std::shared_ptr<IExtraCardBoxes> boxes;
};

}  // namespace Tillbrook::Game::DealTesting
