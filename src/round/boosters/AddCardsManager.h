#pragma once
// The round object that puts added cards into the draw deck: five bought cards when the deck ran
// out (on early levels the last of them to be drawn is dealt a value that fits the field), the
// cards a rewarded advertisement pays for, and the special cards of the pre-level boosters. It
// never charges: it logs the round action and the round's coin flow charges the price or takes
// one free helper.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "round/table/FieldManager.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class Layers;
class UserProfileData;

class AddCardsManager {
 public:
  static constexpr int32_t CARDS_AMOUNT = 5;
  static constexpr int32_t SUITABLE_CARD_INDEX = 5;
  static constexpr int32_t MAX_SUPPORTED_LEVEL_FOR_ADDING_SUITABLE_CARD = 29;

  // The action queue is the round's main queue, where the helper's action is logged.
  AddCardsManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                  std::shared_ptr<GameBalanceManager> gameBalanceManager, std::shared_ptr<GameSessionModel> sessionModel,
                  std::shared_ptr<Layers> layers, std::shared_ptr<UserProfileData> profile = nullptr);
  ~AddCardsManager();
  AddCardsManager(const AddCardsManager&) = delete;
  AddCardsManager& operator=(const AddCardsManager&) = delete;

  // The purchase: five regular cards below every deck card, logged as "ADD_CARDS_TO_DECK". The
  // cards in creation order (the first is the lowest).
  CardList AddCards();
  // The `count` cards an ad paid for (the ad placement's number), logged as "ADD_CARDS_TO_DECK_FOR_AD".
  CardList AddCardsForAd(int32_t count);
  // Booster cards: `amount` new cards of the kind, hidden and untouchable under the cloud layer,
  // each inserted at the style's index of the deck of that moment. The caller logs its action.
  CardList PrepareReward(CARD_TYPE cardType, int32_t amount, CardsAddingStyle style);
  // The deck index the style gives the i-th card of a deck of n cards (Random draws one).
  static int32_t IndexFor(CardsAddingStyle style, int32_t i, int32_t n);
  void Destroy();

  int32_t numberOfUsedExtraCardsForAds = 0;

 private:
  CardList CreateUnderDeck(int32_t count);

  ActionManager* actionManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<GameSessionModel> sessionModel_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<UserProfileData> profile_;
};

}  // namespace Tillbrook::Game
