#pragma once
// The defeat behaviours: they help while the field is large, block every draw once the field has
// shrunk to their number of cards, and block any card that would let the player clear the field
// before that.
#include <cstdint>
#include <memory>

#include "game/balance/PredictedGameBehaviorBase.h"

namespace Tillbrook::Game {

// Ends with 3 or 4 field cards left.
class DefeatWith3OrMoreCards : public PredictedGameBehaviorBase {
 public:
  DefeatWith3OrMoreCards(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<UnlockedCardManager> unlockedCardManager);

  void OpenCardInDeck(const CardPtr& targetCard) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  GameBalancers GetPredictionType() const override { return GameBalancers::DefeatWith3OrMoreCards; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {4, 2.5f, -1}; }
  int32_t LimitCardOnField() const { return limitCardOnField_; }
  bool CopyStateFrom(const IPredictedGameBehavior& source) override {
    if (!PredictedGameBehaviorBase::CopyStateFrom(source)) return false;
    limitCardOnField_ = static_cast<const DefeatWith3OrMoreCards&>(source).limitCardOnField_;
    return true;
  }

 protected:
  DefeatWith3OrMoreCards(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<UnlockedCardManager> unlockedCardManager, int32_t baseLimit);
  void PrepareLimits() override;

  // A help that fits the drawn card to the last card of the major run from the first, unless that
  // run covers the whole field; true when it helped.
  bool HelpUnlessWholeField(const CardPtr& target);
  // The late rule of a drawn card (deck below the limit): block when a wild card waits in the deck
  // or the major run covers the field, else fit to the major run's last card.
  void LateDeckRule(const CardPtr& target);
  // Field rule 1: a card that would let the player clear the field is blocked. The length of the
  // major run it computed is kept in `majorLength` for the later rules.
  bool BlockWholeFieldByGap(const CardPtr& card, StillCards& still, size_t& majorLength, bool& computed);
  // The one-gap fill of field rule 2 (counts evaluated by the caller).
  void FillGapAndMark(const CardPtr& card, StillCards& still, int32_t deck);
  virtual bool FillStrictlyByHand(int32_t deck, StillCards& still) const;
  // Field rule 3: at or below the field limit every opened card is blocked.
  virtual void FieldLimitRule(const CardPtr& card, StillCards& still, size_t majorLength, bool majorComputed);
  // Whether FieldLimitRule weighs the major run's length that field rule 1 computes.
  virtual bool WeighsMajorLength() const { return false; }

  int32_t limitCardOnField_ = 3;
};

// Ends with 6 or 7 field cards left.
class DefeatWith5OrMoreCards : public DefeatWith3OrMoreCards {
 public:
  DefeatWith5OrMoreCards(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<UnlockedCardManager> unlockedCardManager);
  GameBalancers GetPredictionType() const override { return GameBalancers::DefeatWith5OrMoreCards; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {5, 2.5f, -1}; }

 protected:
  void PrepareLimits() override;
};

// Ends with 1 or 2 field cards left; its last rule counts the cards the player can see.
class DefeatWith1Or2Cards : public DefeatWith3OrMoreCards {
 public:
  using DefeatWith3OrMoreCards::DefeatWith3OrMoreCards;
  GameBalancers GetPredictionType() const override { return GameBalancers::DefeatWith1Or2Cards; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {3, 2.5f, -1}; }

 protected:
  void PrepareLimits() override;
  bool FillStrictlyByHand(int32_t deck, StillCards& still) const override;
  void FieldLimitRule(const CardPtr& card, StillCards& still, size_t majorLength, bool majorComputed) override;
  bool WeighsMajorLength() const override { return true; }
};

// Ends with 1 field card left.
class DefeatWith1Card : public DefeatWith1Or2Cards {
 public:
  using DefeatWith1Or2Cards::DefeatWith1Or2Cards;
  GameBalancers GetPredictionType() const override { return GameBalancers::DefeatWith1Card; }

 protected:
  void PrepareLimits() override { limitCardOnField_ = 1; }
};

// The duel's defeat: ends with the given number of field cards left and reports the given outcome.
class DefeatWithCustomNumberOfCards : public DefeatWith3OrMoreCards {
 public:
  DefeatWithCustomNumberOfCards(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                                std::shared_ptr<UnlockedCardManager> unlockedCardManager, GameBalancers type,
                                int32_t cardsInTheEnd);

  void Prepare(int32_t startFieldCards) override;
  void OpenCardInDeck(const CardPtr& targetCard) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  GameBalancers GetPredictionType() const override { return type_; }
  ChainGeneratorConfig ChainConfig(bool) const override { return {cardsInTheEnd_, 4.0f, -1}; }

 protected:
  bool AlwaysPlainGenerator() const override { return true; }

  GameBalancers type_;
  int32_t cardsInTheEnd_;
};

}  // namespace Tillbrook::Game
