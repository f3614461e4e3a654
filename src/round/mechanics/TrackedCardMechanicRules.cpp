/*
 * Turns round actions into analytics events for one card type, under the name given at
 * construction. It keeps no record of what it sent: each event follows from the action at hand and
 * the cards' models. The bound storage is also the switch, as both methods return without it.
 */
#include "round/mechanics/TrackedCardMechanicRules.h"

#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace {
bool IsOfType(const CardPtr& card, CARD_TYPE type) { return card && card->Model() && card->Model()->cardType == type; }
}  // namespace

void TrackedCardAnalytics::ProcessAction(const std::shared_ptr<BaseAction>& base) const {
  if (!storage_ || !base) return;
  const std::string& type = base->type;
  if (type == CardActionTypes::PREPARING_IS_COMPLETED || type == CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE) {
    // Only the cards nothing covers in the layout are free from the start.
    for (const auto& card : storage_->CopyCards(TypesOfCardPlaces::FIELD))
      if (IsOfType(card, tracked_) && card->Model()->lockedBy.empty())
        MechanicEvents::SendActivated(name_, 0, std::nullopt, false);
    return;
  }
  // From here on one drop can send several events: a tracked card that uncovers two more gives one
  // completion and two activations.
  if (type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  if (IsOfType(action->GetFirstCard(), tracked_)) MechanicEvents::SendCompleted(name_, 0);
  for (const auto& sub : action->GetSubActionsByType(CardActionTypes::OPEN_CARDS)) {
    auto* opened = dynamic_cast<CardAction*>(sub.get());
    if (!opened || !opened->cards()) continue;
    for (const auto& card : *opened->cards())
      if (IsOfType(card, tracked_)) MechanicEvents::SendActivated(name_, 0, std::nullopt, false);
  }
}

// Reports only the played card that comes back; tracked cards the undo covers again send nothing.
// The last argument, true, sets this event apart from a first activation.
void TrackedCardAnalytics::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) const {
  if (!storage_ || !base || base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (action && IsOfType(action->GetFirstCard(), tracked_)) MechanicEvents::SendActivated(name_, 0, std::nullopt, true);
}

}  // namespace Tillbrook::Game
