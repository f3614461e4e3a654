#include "game/table/LevelModel.h"

#include <algorithm>
#include <iterator>

#include "game/table/RecordFields.h"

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

namespace {

// The copy Clone makes, each card record's copy made by `copyCard`.
template <class CopyCard>
std::shared_ptr<LevelModel> CloneLevel(const LevelModel& level, CopyCard copyCard) {
  auto c = std::make_shared<LevelModel>();
  c->IsLearningLevel = level.IsLearningLevel;
  c->backgroundId = level.backgroundId;
  // Every round clones its level: the lists get their room at once.
  c->layers.reserve(level.layers.size());
  c->cards.reserve(level.cards.size());
  c->deck.reserve(level.deck.size());
  c->purposes.reserve(level.purposes.size());
  for (const auto& layer : level.layers) c->layers.push_back(layer ? layer->Clone() : nullptr);
  for (const auto& card : level.cards) c->cards.push_back(card ? copyCard(*card) : nullptr);
  for (const auto& card : level.deck) c->deck.push_back(card ? copyCard(*card) : nullptr);
  c->animation = level.animation;
  for (const auto& p : level.purposes) c->purposes.push_back(p ? p->Clone() : nullptr);
  c->balance = level.balance ? level.balance->Clone() : std::make_shared<GameBalanceConfig>();
  c->prices = level.prices;
  c->starMeterModel = level.starMeterModel;
  c->mechanics = level.mechanics;
  return c;
}

// A spent record made the copy of `source` that CardModel::Clone makes: every field taken, and a
// value of its own with the source's suit and rank (its old one when nothing else holds it).
void MakeCopyOf(CardModel& record, const CardModel& source) {
  CopyRecordFields(record, source);
  const CardValueModel fresh =
      source.cardValue ? CardValueModel(source.cardValue->suit, source.cardValue->rank) : CardValueModel();
  if (record.cardValue && record.cardValue.use_count() == 1)
    *record.cardValue = fresh;
  else
    record.cardValue = std::make_shared<CardValueModel>(fresh);
}

}  // namespace

std::shared_ptr<LevelModel> LevelModel::Clone() const {
  return CloneLevel(*this, [](const CardModel& card) { return card.Clone(); });
}

std::shared_ptr<LevelModel> LevelModel::CloneReusing(LevelModel& spent) const {
  // The spent copy's records in its order, those that nothing else holds (a record listed twice
  // is left alone): a copy of the same level gives each card its own old record back.
  std::vector<CardModelPtr>* lists[] = {&spent.cards, &spent.deck};
  size_t list = 0, at = 0;
  const auto nextSpent = [&]() -> CardModelPtr {
    for (; list < std::size(lists); ++list, at = 0)
      while (at < lists[list]->size()) {
        CardModelPtr& record = (*lists[list])[at++];
        if (record && record.use_count() == 1) return std::move(record);
      }
    return nullptr;
  };
  auto copy = CloneLevel(*this, [&](const CardModel& card) {
    CardModelPtr record = nextSpent();
    if (!record) return card.Clone();
    MakeCopyOf(*record, card);
    return record;
  });
  spent.cards.clear();
  spent.deck.clear();
  return copy;
}

}  // namespace Tillbrook::Game
