#pragma once
// The bonus of the cards left in the deck at a win: per card its coins (double for a wild card)
// and the points of a live-ops event item on it, as the final-win animation shows them. The
// payload is the one the bonus pop-up over the card shows.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "economy/rewards/views/BonusPopUps.h"
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

struct RewardForUnusedCardModel {
  RewardForUnusedCardModel(CardPtr card, bool isBonus, PopupPayload payload)
      : card(std::move(card)), isBonus(isBonus), payload(std::move(payload)) {}
  CardPtr card;
  bool isBonus = false;
  PopupPayload payload;
};

}  // namespace Tillbrook::Game
