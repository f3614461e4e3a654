#include "game/table/CardModel.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "game/table/FieldScale.h"
#include "game/table/RecordFields.h"
#include "game/table/TableCopy.h"

namespace Tillbrook::Game {
namespace {
bool CardModelContains(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

CardModel::CardModel(int32_t id_) : id(id_), cardValue(std::make_shared<CardValueModel>()) {}

bool CardModel::isLockedBy(int32_t cardId) const { return CardModelContains(lockedBy, cardId); }
bool CardModel::IsLocks(int32_t cardId) const { return CardModelContains(locks, cardId); }

bool CardModel::LockedByItself() const {
  return !CardModelContains(removedLocks, id) && lockedBy.size() == removedLocks.size() + 1;
}

bool CardModel::NeededToAddRankOrSuit() const {
  if (!cardValue) return false;
  const bool hasRank = cardValue->rank != CARD_RANK::NONE;
  const bool hasSuit = cardValue->suit != CARD_SUIT::NONE;
  return hasRank != hasSuit;
}

Platform::Vector3 CardModel::GetDefaultPosition() const {
  const float s = FieldScale::SCALE_FACTOR;
  const float px = x * s, py = y * s;
  // Compared bit for bit, so that a kept position is only ever the very one computed now (a
  // record may take another record's fields and keep its own position).
  if (!hasCachedPosition_ || std::bit_cast<uint32_t>(cachedPosition_.x) != std::bit_cast<uint32_t>(px) ||
      std::bit_cast<uint32_t>(cachedPosition_.y) != std::bit_cast<uint32_t>(py)) {
    cachedPosition_ = Platform::Vector3(px, py, 0);
    hasCachedPosition_ = true;
  }
  return cachedPosition_;
}

std::shared_ptr<CardModel> CardModel::Clone() const {
  // Made as a copy of every field at once rather than built empty and filled: a round copies its
  // level's whole layout, so this runs for every card of every round.
  auto c = std::make_shared<CardModel>(*this);
  // The new record's own fresh value takes the suit and rank, as a clone of the value would.
  c->cardValue =
      cardValue ? std::make_shared<CardValueModel>(cardValue->suit, cardValue->rank) : std::make_shared<CardValueModel>();
  return c;
}

void CardModel::CopyStateFrom(const CardModel& source, TableCopyMap& map) {
  // The record's own value is dropped for the copy's: offered to the map, it becomes that copy
  // when nothing else holds it.
  CopyRecordFields(*this, source);
  cardValue = map.Value(source.cardValue, std::move(cardValue));
}

}  // namespace Tillbrook::Game
