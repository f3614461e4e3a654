#pragma once
// The predicted-result deal of a round with the extra-cards booster on a level without locks or
// patterns: a 3-or-more defeat until the booster card is drawn, then the predicted outcome.
#include "game/balance/PredictedResultGameBalanceManager.h"

namespace Tillbrook::Game {

class PredictedResultGameBalanceManagerWithActiveExtraCardsBooster : public PredictedResultGameBalanceManager {
 public:
  using PredictedResultGameBalanceManager::PredictedResultGameBalanceManager;

  void PrepareCards(bool keepValues) override;
  void OpenCardInOpenDeck(const CardPtr& targetCard) override;
  bool IsBoosterActivated() const { return isBoosterActivated_; }

 protected:
  bool isBoosterActivated_ = false;
};

// Whether the card is the booster card just drawn: a BOOSTER_DICE card lying on the open deck
// (the plan asks about the deck top too, which has not been drawn).
bool IsDrawnBoosterCard(const CardStorage& cardStorage, const CardPtr& card);

}  // namespace Tillbrook::Game
