/*
 * Registers the kinds of the opponent's drop and move actions and reads a PvPAction's data as
 * cards. A reader gives an empty result when the data is of another type, and SubActionCards
 * collects through the same list reader.
 */
#include "events/pvp/round/PvPAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {

namespace {
// The kinds of the opponent's own steps; the round's end never waits for them.
const ActionKind kPvPActionKinds[] = {
    {.type = PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD, .neverUndone = true},
    {.type = PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD, .neverUndone = true},
    {.type = PvPActionTypes::MOVE_OPPONENT_FIELD, .neverUndone = true},
};
const ActionKindRegistrar kRegisterPvPActionKinds(kPvPActionKinds);
}  // namespace

CardPtr PvPAction::Card() const {
  if (const auto* card = DataAs<CardPtr>()) return *card;
  return nullptr;
}

CardList PvPAction::Cards() const {
  if (const auto* cards = DataAs<CardList>()) return *cards;
  // The list may also travel behind a shared pointer; a null one counts as no cards.
  if (const auto* list = DataAs<std::shared_ptr<CardList>>(); list && *list) return **list;
  return {};
}

CardList PvPAction::SubActionCards(const char* subType) const {
  CardList out;
  for (const auto& sub : GetSubActionsByType(subType))
    if (const auto* pvp = dynamic_cast<const PvPAction*>(sub.get())) {
      // Sub-actions of another class are skipped, not treated as an error.
      const CardList cards = pvp->Cards();
      out.insert(out.end(), cards.begin(), cards.end());
    }
  return out;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvPActionKinds)
