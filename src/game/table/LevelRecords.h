#pragma once
// The nested records of a level file: layers, patterns, start-animation entries, streak
// purposes, deal weights, prices and the star meter. Field names are the level-file keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

// A drawing layer of the field; higher ids draw above lower ones.
class CardsLayerModel {
 public:
  int32_t id = 0;
  std::vector<int32_t> cardIds;

  int32_t CardsSortingOrder() const { return 2 * id; }
  int32_t StaticShadowSortingOrder() const { return 2 * id - 1; }
  void AddCard(int32_t cardId) { cardIds.push_back(cardId); }
  // Removes the first occurrence; nothing when absent.
  void RemoveCard(int32_t cardId);
  std::shared_ptr<CardsLayerModel> Clone() const { return std::make_shared<CardsLayerModel>(*this); }
};

// One field layout; patterns are played 1, 2, 3 ... in list order.
class LevelPatternModel {
 public:
  int32_t Id = 0;
  std::vector<int32_t> cardIds;                  // editing aid: the round takes a pattern's cards by patternId
  std::optional<std::string> cardsIdsRawString;  // editing aid
};

// One card's entry in the level-start animation.
struct StartCardAnimationModel {
  int32_t cardId = 0;
  int32_t startX = 0;
  int32_t index = 0;
  bool operator==(const StartCardAnimationModel&) const = default;
};

enum class GameRewardTypes : int32_t { WildCard = 0, AdditionalCard = 1, Gold = 2, Star = 3 };

// One streak goal: `steps` cards in a run pay `rewardType`.
class StreakPurpose {
 public:
  enum class DoubleMultiplierType : int32_t { Rank = 0, Colour = 1, Suit = 2 };

  int32_t steps = 0;
  GameRewardTypes rewardType = GameRewardTypes::WildCard;
  DoubleMultiplierType multiplierType = DoubleMultiplierType::Rank;  // read and kept; no rule uses it
  std::vector<CardValuePtr> completed;                               // run-time: values counted so far, in play order

  void Add(CardValuePtr value) { completed.push_back(std::move(value)); }
  // Removes the last counted value; nothing on an empty list.
  void Remove() {
    if (!completed.empty()) completed.pop_back();
  }
  void Drop() { completed.clear(); }
  bool IsCompleted() const { return static_cast<int32_t>(completed.size()) == steps; }
  int32_t Progress() const { return static_cast<int32_t>(completed.size()); }
  // 3 when every counted value shares the first one's suit, 2 its colour, else 1 (1 below two).
  int32_t GetMultiplier() const;
  // Same steps, reward and counted values; the multiplier type goes back to Rank.
  std::shared_ptr<StreakPurpose> Clone() const;
};

// The deal weights of a level.
class GameBalanceConfig {
 public:
  enum class ACTION : int32_t { GET_RANDOM_CARD = 0, GET_FIELD_NEIGHBOR = 1, GET_OPEN_DECK_NEIGHBOR = 2, GET_UNSUITABLE = 3 };

  struct CONDITIONS_OF_TURN_HELP_TRIGGER {
    int32_t CARDS_IN_HAND_LESS_THEN = 8;
    int32_t CARDS_ON_FIELD_MORE_THEN = 11;
    int32_t CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD = 5;
  };

  CONDITIONS_OF_TURN_HELP_TRIGGER conditionsOfTurnHelpTrigger;
  bool LockTriggers = false;
  int32_t FIELD_PROB_RANDOM = 10;
  int32_t FIELD_PROB_HAND = 0;
  int32_t FIELD_PROB_FIELD = 0;
  int32_t HAND_PROB_RANDOM = 10;
  int32_t HAND_PROB_FIELD = 0;
  int32_t HELPFUL_FIELD_PROB_FIELD = 15;
  int32_t HELPFUL_HAND_PROB_FIELD = 80;
  int32_t HELPFUL_HAND_PROB_RANDOM = 20;
  int32_t HELPFUL_FIELD_PROB_RANDOM = 15;
  int32_t HELPFUL_FIELD_PROB_HAND = 30;
  int32_t COMPLICATED_HAND_PROB_RANDOM = 80;
  int32_t COMPLICATED_HAND_PROB_FIELD = 20;

  // A new record with only the five base weights and LockTriggers copied.
  std::shared_ptr<GameBalanceConfig> Clone() const;
};

// A price that grows step by step: the defined steps first, then by `additionalPrice` up to
// `maxPrice`.
class ProgressivePrice {
 public:
  int32_t startedPrice = 0;
  int32_t maxPrice = 0;
  int32_t additionalPrice = 0;
  std::vector<int32_t> definedSteps;  // the first element is the price of the first purchase

  // A price that can be charged: a start of at least 1, or defined steps.
  bool IsValid() const { return startedPrice >= 1 || !definedSteps.empty(); }
  ProgressivePrice Clone() const { return *this; }
};

// One bonus factor and the range of a share it applies to.
struct BonusValue {
  float value = 0;
  std::vector<float> range;
};

// The level's prices and coin rules.
class Prices {
 public:
  ProgressivePrice wildCard;
  ProgressivePrice undo;
  ProgressivePrice addCards;
  ProgressivePrice dropCard;
  ProgressivePrice unusedCards;
  int32_t priceOfLevel = 0;
  int32_t amountCoinsInReward = 0;
  int32_t roundTo = 0;
  int32_t minBonusAmount = 0;
  std::vector<BonusValue> bonusCalculationConfig;
  BonusValue defaultBonusValue;

  int32_t PriceOfLevel() const { return priceOfLevel; }
  void SetPriceOfLevel(int32_t value) { priceOfLevel = value; }
};

// The level's star-meter settings; no round builds a star meter from them, they pass through.
class StarMeterModel {
 public:
  std::vector<int32_t> parts;
  int32_t randomRangeFactor = 1;
  ProgressivePrice droppedCards;
  ProgressivePrice unusedCards;
  ProgressivePrice collectedStreak;
};

}  // namespace Tillbrook::Game
