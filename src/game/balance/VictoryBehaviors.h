#pragma once
// The victory behaviours: they keep the player from clearing the field while more than their
// number of cards remain in the draw deck, and help the player clear it afterwards.
#include <cstdint>
#include <memory>

#include "game/balance/PredictedGameBehaviorBase.h"

namespace Tillbrook::Game {

// Clears the field with the last deck card.
class VictoryWith0Card : public PredictedGameBehaviorBase {
 public:
  VictoryWith0Card(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                   std::shared_ptr<UnlockedCardManager> unlockedCardManager);

  void OpenCardInDeck(const CardPtr& targetCard) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  GameBalancers GetPredictionType() const override { return GameBalancers::VictoryWith0Cards; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {4, 2.5f, -1}; }

 protected:
  // The card of the major run the second help rule fits the drawn card to.
  virtual CardPtr SecondHelpCard(const CardList& major) const { return major.front(); }
  // The end-game rule of a drawn card.
  virtual void DeckEndGame(const CardPtr& target);
  // The end-game rules of one opened field card; true when they finished it.
  virtual bool FieldEndGame(const CardPtr& card, StillCards& still);
  // The first field rule: a card that would let the player clear the whole field is blocked.
  bool BlockWholeFieldByGap(const CardPtr& card, StillCards& still);
};

// Clears the field with 2 or 3 deck cards left at most.
class VictoryWith1or2Cards : public VictoryWith0Card {
 public:
  using VictoryWith0Card::VictoryWith0Card;
  GameBalancers GetPredictionType() const override { return GameBalancers::VictoryWith1Or2Cards; }
  int32_t LimitCardInHand() const { return limitCardInHand_; }
  bool CopyStateFrom(const IPredictedGameBehavior& source) override {
    if (!VictoryWith0Card::CopyStateFrom(source)) return false;
    limitCardInHand_ = static_cast<const VictoryWith1or2Cards&>(source).limitCardInHand_;
    return true;
  }

 protected:
  void PrepareLimits() override;
  void DeckEndGame(const CardPtr& target) override;
  bool FieldEndGame(const CardPtr& card, StillCards& still) override;

  int32_t limitCardInHand_ = 2;
};

// Clears the field with 3 or 4 deck cards left at most.
class VictoryWith3or4Cards : public VictoryWith1or2Cards {
 public:
  using VictoryWith1or2Cards::VictoryWith1or2Cards;
  GameBalancers GetPredictionType() const override { return GameBalancers::VictoryWith3Or4Cards; }

 protected:
  void PrepareLimits() override;
};

// Never blocks; helps every draw from LIMIT deck cards down.
class VictoryWith4OrMoreCards : public VictoryWith0Card {
 public:
  using VictoryWith0Card::VictoryWith0Card;
  GameBalancers GetPredictionType() const override { return GameBalancers::VictoryWith4OrMoreCards; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {0, 2.7f, -1}; }

 protected:
  void PrepareLimits() override { LIMIT = 5; }
  void DeckEndGame(const CardPtr& target) override;
  bool FieldEndGame(const CardPtr& card, StillCards& still) override;
};

// The interim victory of the lock and pattern deals: keeps the given number of deck cards.
class VictoryWithCustomNumberOfCards : public VictoryWith4OrMoreCards {
 public:
  VictoryWithCustomNumberOfCards(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                                 std::shared_ptr<UnlockedCardManager> unlockedCardManager, int32_t numberCardsInHandInTheEnd);
  ChainGeneratorConfig ChainConfig(bool weighted) const override { return {0, 2.7f, weighted ? -1 : numberCardsInHandInTheEnd_}; }
  int32_t NumberCardsInHandInTheEnd() const { return numberCardsInHandInTheEnd_; }

 protected:
  void PrepareLimits() override { LIMIT = numberCardsInHandInTheEnd_; }
  CardPtr SecondHelpCard(const CardList& major) const override { return major.back(); }

  int32_t numberCardsInHandInTheEnd_;
};

}  // namespace Tillbrook::Game
