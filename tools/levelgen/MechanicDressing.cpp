/*
 * Dresses a built level with one mechanic by writing a record into the level's mechanics list and
 * marking the cards it works on. Dress switches on the mechanic, and most cases take the same
 * path: OpenCards picks the cards, an empty pick returns false, and only then does Record append
 * the numbered record and the case fill it. As the pick comes before any write, a refused mechanic
 * leaves the level as it was. Mechanics that turn cards into a kind of their own go through
 * TypedCards or set the card type directly, which takes those cards out of later picks.
 */
#include "MechanicDressing.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "game/mechanics/MechanicModels.h"

namespace Tillbrook::Tools {
namespace {

using Game::CARD_TYPE;
using Game::CardModel;
using Game::Mechanics;

// `count` open regular cards of the first pattern, evenly spaced along the field's order.
std::vector<std::shared_ptr<CardModel>> OpenCards(const Game::LevelModel& level, int32_t count) {
  // A card qualifies when no card locks it, it is still a regular card, its pattern id is at most
  // 1 and it brings no additional cards. The pointers are shared with the level, so what the
  // callers change on a picked card changes the level's card.
  std::vector<std::shared_ptr<CardModel>> open;
  for (const auto& c : level.cards)
    if (c->lockedBy.empty() && c->cardType == CARD_TYPE::REGULAR_CARD && c->patternId <= 1 && c->features.hasAdditionalCards == 0)
      open.push_back(c);
  // Sorting by x makes the spread run from left to right, and callers rely on it: the first picked
  // card is the leftmost one picked. Cards with equal x come in no fixed order.
  std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
  std::vector<std::shared_ptr<CardModel>> out;
  // All or nothing: with fewer open cards than asked for, the result is empty instead of short,
  // and callers read empty as failure. The check also keeps the division below from seeing a zero
  // count, and with at least `count` cards the indexes are distinct and in range. Ten open cards
  // and a count of 3 give the indexes 1, 5 and 8.
  if (count <= 0 || static_cast<int32_t>(open.size()) < count) return out;
  // Spread over the row: the k-th of `count` from the middle of its share.
  for (int32_t k = 0; k < count; ++k)
    out.push_back(open[static_cast<size_t>((2 * k + 1) * static_cast<int32_t>(open.size()) / (2 * count))]);
  return out;
}

std::vector<int32_t> Ids(const std::vector<std::shared_ptr<CardModel>>& cards) {
  std::vector<int32_t> ids;
  for (const auto& c : cards) ids.push_back(c->id);
  return ids;
}

template <class Model>
std::shared_ptr<Model> Record(Game::LevelModel& level) {
  auto m = std::make_shared<Model>();
  // Read before the push, so the id is the record's place in the list counted from 1: a level with
  // two mechanics gives the new one id 3.
  m->Id = static_cast<int32_t>(level.mechanics.size()) + 1;
  level.mechanics.push_back(m);
  return m;
}

// Cards of a kind of their own, listed by id in the mechanic's record.
template <class Model>
std::shared_ptr<Model> TypedCards(Game::LevelModel& level, CARD_TYPE type, const std::vector<std::shared_ptr<CardModel>>& cards) {
  for (const auto& c : cards) c->cardType = type;
  auto m = Record<Model>(level);
  m->originCards = Ids(cards);
  return m;
}

}  // namespace

// Has to name the same mechanics as the cases of Dress: one listed here without a case there would
// be promised and then refused by its default branch.
bool CanDress(Mechanics mechanic) {
  switch (mechanic) {
    case Mechanics::LOCK:
    case Mechanics::BASKET:
    case Mechanics::DOOR:
    case Mechanics::MULTIRANK_CARD:
    case Mechanics::MAGNET_CARD:
    case Mechanics::BEE:
    case Mechanics::BOMB_CARD:
    case Mechanics::KEYLOCK_CARD:
    case Mechanics::NET_CARD:
    case Mechanics::CURTAINS:
    case Mechanics::MOVING_PATTERN:
    case Mechanics::CURTAINS_RANDOM: return true;
    default: return false;
  }
}

bool Dress(Game::LevelModel& level, Mechanics mechanic, int32_t cards) {
  switch (mechanic) {
    case Mechanics::LOCK: {
      // One area a card, opened by a card of a colour: red and black by turns.
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      auto m = Record<Game::LockMechanicsModel>(level);
      for (size_t i = 0; i < picked.size(); ++i) {
        auto area = std::make_shared<Game::LockedAreaModel>();
        // Areas are numbered from 1 within this record, and the card's LockedByFeature below
        // carries the same number, which ties the card to its area.
        area->Id = static_cast<int32_t>(i) + 1;
        area->x = picked[i]->x;
        area->y = picked[i]->y;
        area->unlockCondition = "color";
        auto lock = std::make_shared<Game::LockModel>();
        lock->x = picked[i]->x;
        lock->y = picked[i]->y + 0.7f;
        lock->UnlockCondition = i % 2 == 0 ? "RED" : "BLACK";
        area->locks.push_back(lock);
        m->lockedAreas.push_back(area);
        picked[i]->features.LockedByFeature = {Mechanics::LOCK, area->Id};
      }
      return true;
    }
    case Mechanics::BASKET: {
      // One basket over the middle card; the others carry its items, one more than it needs.
      const int32_t items = std::max(2, cards);
      const auto picked = OpenCards(level, items + 1);
      if (picked.empty()) return false;
      const auto& held = picked[picked.size() / 2];
      auto m = Record<Game::BasketMechanicsModel>(level);
      auto basket = std::make_shared<Game::BasketModel>();
      basket->cardId = held->id;
      basket->size = items - 1;
      basket->x = held->x;
      basket->y = held->y;
      m->baskets.push_back(basket);
      // The same marks that BasketMechanicsModelEditor::Save puts on a basket's card; a change to
      // one belongs in the other.
      held->features.LockedByFeature = {Mechanics::BASKET, held->id};
      held->features.ClosedByFeature = {Mechanics::BASKET, held->id};
      held->features.closedByFeatureState = true;
      held->features.lockedByFeatures = {Mechanics::BASKET};
      for (const auto& c : picked)
        if (c != held) {
          c->features.UsedByFeature.MechanicsType = Mechanics::BASKET;
          m->CardsIds.push_back(c->id);
        }
      return true;
    }
    case Mechanics::DOOR:
      // The door is laid out with the level's patterns (the design's door keys).
      return level.patterns.size() >= 2 && std::any_of(level.mechanics.begin(), level.mechanics.end(),
                                                       [](const auto& m) { return m && m->MechanicsType() == Mechanics::DOOR; });
    case Mechanics::MULTIRANK_CARD: {
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      // Alternates along the row, so three cards get down, up, down.
      for (size_t i = 0; i < picked.size(); ++i)
        (i % 2 == 0 ? picked[i]->features.moveDownCardValue : picked[i]->features.moveUpCardValue) = true;
      TypedCards<Game::MultirankCardMechanicModel>(level, CARD_TYPE::MULTIRANK_CARD, picked);
      return true;
    }
    case Mechanics::MAGNET_CARD: {
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      TypedCards<Game::MagnetCardMechanicModel>(level, CARD_TYPE::MAGNET_CARD, picked);
      return true;
    }
    case Mechanics::BEE: {
      // At least two bee cards, even for a request of 0 or 1. The record gets no card ids; the
      // cards are known by their type alone.
      const auto picked = OpenCards(level, std::max(2, cards));
      if (picked.empty()) return false;
      for (const auto& c : picked) c->cardType = CARD_TYPE::BEE_CARD;
      auto m = Record<Game::BeeMechanicsModel>(level);
      m->PatienceRange = {4, 7};
      return true;
    }
    case Mechanics::BOMB_CARD: {
      // A first bomb gives the player time: its counter outlasts a careful clearing of its row.
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      auto m = TypedCards<Game::BombCardMechanicModel>(level, CARD_TYPE::BOMB_CARD, picked);
      // One counter for each entry of originCards, in the same order: three bombs get 14, 17 and
      // 20 from left to right.
      for (size_t i = 0; i < picked.size(); ++i) m->originCounters.push_back(14 + 3 * static_cast<int32_t>(i));
      return true;
    }
    case Mechanics::KEYLOCK_CARD: {
      // A key and its lock: the first picked card is the key.
      const auto picked = OpenCards(level, std::max(2, cards));
      if (picked.empty()) return false;
      picked.front()->features.keyOfKeylock = true;
      TypedCards<Game::KeylockCardMechanicsModel>(level, CARD_TYPE::KEYLOCK_CARD, picked);
      return true;
    }
    case Mechanics::NET_CARD: {
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      TypedCards<Game::NetCardMechanicsModel>(level, CARD_TYPE::NET_CARD, picked);
      return true;
    }
    case Mechanics::CURTAINS:
    case Mechanics::CURTAINS_RANDOM: {
      // Curtains that open after a turn and stay open for five.
      const auto picked = OpenCards(level, cards);
      if (picked.empty()) return false;
      // The cast gives both branches one pointer type. The record stored in the level is still the
      // random kind, since Record has already pushed it.
      auto m = mechanic == Mechanics::CURTAINS
                   ? Record<Game::CurtainsMechanicsModel>(level)
                   : std::static_pointer_cast<Game::CurtainsMechanicsModel>(Record<Game::CurtainsRandomMechanicsModel>(level));
      for (const auto& c : picked) {
        auto curtain = std::make_shared<Game::CurtainModel>();
        curtain->CardId = c->id;
        curtain->MaxTurnsActiveState = 5;
        curtain->MaxTurnsDeactiveState = 1;
        curtain->ChangeValueByOpening = mechanic == Mechanics::CURTAINS_RANDOM;
        m->Models.push_back(curtain);
        c->features.UsedByFeature.MechanicsType = mechanic;
      }
      return true;
    }
    case Mechanics::MOVING_PATTERN: {
      // Works on no cards, so `cards` is ignored and this case can't run short of open ones.
      auto m = Record<Game::MovingPatternMechanicsModel>(level);
      m->FieldSize = 0;
      return true;
    }
    default: return false;
  }
}

}  // namespace Tillbrook::Tools
