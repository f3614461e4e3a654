#include "game/table/CardModel.h"

#include <algorithm>

#include "game/table/FieldScale.h"
#include "game/table/TableCopy.h"

namespace Tillbrook::Game {
namespace {
bool Contains(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

CardModel::CardModel(int32_t id_) : id(id_), cardValue(std::make_shared<CardValueModel>()) {}

bool CardModel::isLockedBy(int32_t cardId) const { return Contains(lockedBy, cardId); }
bool CardModel::IsLocks(int32_t cardId) const { return Contains(locks, cardId); }

bool CardModel::LockedByItself() const { return !Contains(removedLocks, id) && lockedBy.size() == removedLocks.size() + 1; }

bool CardModel::NeededToAddRankOrSuit() const {
  if (!cardValue) return false;
  const bool hasRank = cardValue->rank != CARD_RANK::NONE;
  const bool hasSuit = cardValue->suit != CARD_SUIT::NONE;
  return hasRank != hasSuit;
}

Platform::Vector3 CardModel::GetDefaultPosition() const {
  const float s = FieldScale::SCALE_FACTOR;
  const float px = x * s, py = y * s;
  if (!hasCachedPosition_ || cachedPosition_.x != px || cachedPosition_.y != py) {
    cachedPosition_ = Platform::Vector3(px, py, 0);
    hasCachedPosition_ = true;
  }
  return cachedPosition_;
}

std::shared_ptr<CardModel> CardModel::Clone() const {
  auto c = std::make_shared<CardModel>(id);
  c->prepareIndex = prepareIndex;
  c->openIndex = openIndex;
  c->cardType = cardType;
  c->open = open;
  c->x = x;
  c->y = y;
  c->rotation = rotation;
  c->layerId = layerId;
  c->patternId = patternId;
  c->scale = scale;
  c->cachedPosition_ = cachedPosition_;
  c->hasCachedPosition_ = hasCachedPosition_;
  c->coins = coins;
  c->features = features.Clone();
  c->locks = locks;
  c->lockedBy = lockedBy;
  c->removedLocks = removedLocks;
  c->extraLocks = extraLocks;
  c->extraLockedBy = extraLockedBy;
  c->removedExtraLocks = removedExtraLocks;
  // The new record's own fresh value takes the suit and rank, as a clone of the value would.
  if (cardValue) *c->cardValue = CardValueModel(cardValue->suit, cardValue->rank);
  return c;
}

void CardModel::CopyStateFrom(const CardModel& source, TableCopyMap& map) {
  *this = source;
  cardValue = map.Value(source.cardValue);
  for (auto& linked : lockedModelsBy) linked = map.Model(linked.lock().get());
  for (auto& linked : lockModels) linked = map.Model(linked.lock().get());
}

}  // namespace Tillbrook::Game
