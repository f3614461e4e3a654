#include "game/table/LevelModel.h"

#include <algorithm>

namespace Tillbrook::Game {

void CardsLayerModel::RemoveCard(int32_t cardId) {
  const auto it = std::find(cardIds.begin(), cardIds.end(), cardId);
  if (it != cardIds.end()) cardIds.erase(it);
}

int32_t StreakPurpose::GetMultiplier() const {
  if (completed.size() < 2) return 1;
  const auto& first = completed.front();
  const auto sameSuit = std::all_of(completed.begin(), completed.end(),
                                    [&](const CardValuePtr& v) { return v && first && v->suit == first->suit; });
  if (sameSuit) return 3;
  const auto sameColor = std::all_of(completed.begin(), completed.end(),
                                     [&](const CardValuePtr& v) { return v && first && v->color == first->color; });
  return sameColor ? 2 : 1;
}

std::shared_ptr<StreakPurpose> StreakPurpose::Clone() const {
  auto p = std::make_shared<StreakPurpose>();
  p->steps = steps;
  p->rewardType = rewardType;
  p->completed = completed;
  return p;
}

std::shared_ptr<GameBalanceConfig> GameBalanceConfig::Clone() const {
  auto c = std::make_shared<GameBalanceConfig>();
  c->FIELD_PROB_RANDOM = FIELD_PROB_RANDOM;
  c->FIELD_PROB_HAND = FIELD_PROB_HAND;
  c->FIELD_PROB_FIELD = FIELD_PROB_FIELD;
  c->HAND_PROB_RANDOM = HAND_PROB_RANDOM;
  c->HAND_PROB_FIELD = HAND_PROB_FIELD;
  c->LockTriggers = LockTriggers;
  return c;
}

std::vector<CardModelPtr> LevelModel::GetCards(int32_t patternId) const {
  std::vector<CardModelPtr> result;
  for (const auto& card : cards)
    if (card && card->patternId == patternId) result.push_back(card);
  return result;
}

std::shared_ptr<LevelModel> LevelModel::Clone() const {
  auto c = std::make_shared<LevelModel>();
  c->IsLearningLevel = IsLearningLevel;
  c->backgroundId = backgroundId;
  // Every round clones its level: the lists get their room at once.
  c->layers.reserve(layers.size());
  c->cards.reserve(cards.size());
  c->deck.reserve(deck.size());
  c->purposes.reserve(purposes.size());
  for (const auto& layer : layers) c->layers.push_back(layer ? layer->Clone() : nullptr);
  for (const auto& card : cards) c->cards.push_back(card ? card->Clone() : nullptr);
  for (const auto& card : deck) c->deck.push_back(card ? card->Clone() : nullptr);
  c->animation = animation;
  for (const auto& p : purposes) c->purposes.push_back(p ? p->Clone() : nullptr);
  c->balance = balance ? balance->Clone() : std::make_shared<GameBalanceConfig>();
  c->prices = prices;
  c->starMeterModel = starMeterModel;
  c->mechanics = mechanics;
  return c;
}

}  // namespace Tillbrook::Game
