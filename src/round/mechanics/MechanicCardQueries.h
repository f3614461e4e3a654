#pragma once
// Questions the mechanics' rules ask of a field card, kept in one place.
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"

namespace Tillbrook::Game::MechanicCardQueries {

// No covering card of the layout is left on it (mechanic locks aside).
inline bool NothingCovers(const CardModel& m) { return m.removedLocks.size() >= m.lockedBy.size(); }

inline bool OnField(const CardStorage& storage, const CardPtr& card) {
  return BaseCard::IsPresent(card) && card->Model() && storage.HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD);
}

// On the field, nothing covers it and no mechanic holds it: the card a mechanic may move now.
inline bool FreeOnField(const CardStorage& storage, const CardPtr& card) {
  return OnField(storage, card) && NothingCovers(*card->Model()) && card->Model()->features.lockedByFeatures.empty();
}

// Whether any card of the type is still on the field.
inline bool AnyOnField(const CardStorage& storage, CARD_TYPE type) {
  for (const auto& card : storage.GetCards(TypesOfCardPlaces::FIELD))
    if (card && card->Model() && card->Model()->cardType == type) return true;
  return false;
}

// The cards a logged move turned up (its open sub-steps), those with a record.
inline CardList OpenedBy(const CardAction& action) {
  CardList out;
  for (const auto& sub : action.GetSubActionsByType(CardActionTypes::OPEN_CARDS)) {
    auto* opened = dynamic_cast<CardAction*>(sub.get());
    if (opened && opened->cards())
      for (const auto& c : *opened->cards())
        if (c && c->Model()) out.push_back(c);
  }
  return out;
}

}  // namespace Tillbrook::Game::MechanicCardQueries
