#pragma once
// The bonus of the cards left in the deck at a win: per card its coins (double for a wild card)
// and the points of a live-ops event item on it, as the final-win animation shows them.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

struct PopupTournamentPointsPayload {
  CurrencyTypes currencyType = CurrencyTypes::None;
  Currency currency;
  std::string popUpTemplateName;
};

struct PopupPayload {
  int32_t goldAmountToShow = 0;  // the card's base coins
  int32_t goldAmountToAdd = 0;   // the coins the card adds
  int32_t startedCoins = 0;      // the coin count before this card
  bool isDoubled = false;
  std::vector<PopupTournamentPointsPayload> tournamentPoints;
};

struct RewardForUnusedCardModel {
  RewardForUnusedCardModel(CardPtr card, bool isBonus, PopupPayload payload)
      : card(std::move(card)), isBonus(isBonus), payload(std::move(payload)) {}
  CardPtr card;
  bool isBonus = false;
  PopupPayload payload;
};

}  // namespace Tillbrook::Game
