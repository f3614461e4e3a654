#pragma once
// The predicted-result deal of levels where part of the field is closed by locks (lock, basket
// and moving-pattern mechanics). Until the locks are gone it steers to an interim victory that
// keeps deck cards for the part behind them; at the first field opening after the last lock has
// gone it turns to the predicted outcome with a new plan.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/balance/PredictedResultGameBalanceManager.h"

namespace Tillbrook::Game {

class PredictedResultLockMechanicGameBalanceManager : public PredictedResultGameBalanceManager {
 public:
  using PredictedResultGameBalanceManager::OpenCardsOnField;
  using PredictedResultGameBalanceManager::PredictedResultGameBalanceManager;

  bool ChangeByMistake() override;
  void PrepareCards(bool keepValues) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  virtual bool IsPossibleToChangePredictionByLocksOver() const;
  virtual GameBalancers GetBalancerTypeLockRemovedCase() const;
  virtual std::unique_ptr<IPredictedGameBehavior> CreateGameBehavior();

  // The deck cards the interim victory keeps: the deck's share of the locked part of the field.
  int32_t GetCards() const;
  bool HasChanged() const { return hasChanged_; }

 protected:
  // Adds the id and, once, every card it covers (the ids are collected once each).
  void GetLockedCards(int32_t id, std::vector<int32_t>& lockedCards) const;

  CardList onceOpenedCards_;
  bool hasChanged_ = false;
};

// The same for a round with the extra-cards booster: a 3-or-more defeat until the booster card
// is drawn, then the predicted outcome; the locks-over change never happens after the booster.
class PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster
    : public PredictedResultLockMechanicGameBalanceManager {
 public:
  using PredictedResultLockMechanicGameBalanceManager::PredictedResultLockMechanicGameBalanceManager;

  std::unique_ptr<IPredictedGameBehavior> CreateGameBehavior() override;
  bool IsPossibleToChangePredictionByLocksOver() const override;
  GameBalancers GetBalancerTypeLockRemovedCase() const override { return GameBalancers::DefeatWith3OrMoreCards; }
  void OpenCardInOpenDeck(const CardPtr& targetCard) override;
  bool IsBoosterActivated() const { return isBoosterActivated_; }

 protected:
  bool isBoosterActivated_ = false;
};

}  // namespace Tillbrook::Game
