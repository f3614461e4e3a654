#pragma once
// The predicted-result deal of levels whose field comes in successive patterns (the door). Every
// pattern but the last steers to an interim victory that keeps deck cards for the patterns to
// come and plans only the deck cards this pattern may use; the last gets the predicted outcome.
#include <cstdint>

#include "game/balance/PredictedResultGameBalanceManager.h"

namespace Tillbrook::Game {

class PredictedResultPatternedGameBalanceManager : public PredictedResultGameBalanceManager {
 public:
  using PredictedResultGameBalanceManager::PredictedResultGameBalanceManager;

  bool ChangeByMistake() override;
  void PrepareCards(bool keepValues) override;
  virtual GameBalancers GetBalanceTypeForLastPattern() const;

  // The deck cards to keep when the current pattern is cleared.
  int32_t GetCardsForPattern() const;
  int32_t PatternCounter() const { return patternCounter_; }
  bool HasChanged() const { return hasChanged_; }

 protected:
  int32_t PatternCount() const;
  // Only the deck cards this pattern may use: GetCardsForPattern from the top.
  size_t PlannedDeckCards(size_t cards) const override;

  int32_t patternCounter_ = 0;
  bool hasChanged_ = false;
};

// The same for a round with the extra-cards booster: the last pattern is a 3-or-more defeat
// until the booster card is drawn.
class PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster : public PredictedResultPatternedGameBalanceManager {
 public:
  using PredictedResultPatternedGameBalanceManager::PredictedResultPatternedGameBalanceManager;

  void OpenCardInOpenDeck(const CardPtr& targetCard) override;
  GameBalancers GetBalanceTypeForLastPattern() const override;
  bool IsBoosterActivated() const { return isBoosterActivated_; }

 protected:
  bool isBoosterActivated_ = false;
};

}  // namespace Tillbrook::Game
