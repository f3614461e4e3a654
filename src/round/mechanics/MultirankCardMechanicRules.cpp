/*
 * Moves the value of each free multirank card one rank up or down with every regular card drop,
 * and back again when the drop is undone. The work is split in two: OnDetectAction changes the
 * values as soon as a move is detected, and ProcessAction starts the visible flips once that same
 * move is logged. The list stepped_ ties the halves together by remembering which cards each
 * action moved, and CheckUndoTrigger reads it to reverse exactly those. Init subscribes to the
 * detection events and Destroy must remove those handlers.
 */
#include "round/mechanics/MultirankCardMechanicRules.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "round/mechanics/MechanicCardQueries.h"
#include "round/mechanics/MechanicEvents.h"
#include "round/mechanics/RoundRulesRegistration.h"

namespace Tillbrook::Game {

namespace {

using MechanicCardQueries::NothingCovers;
using MechanicCardQueries::OpenedBy;

}  // namespace

// The upward flag decides alone; a card without it is reported as decreasing.
const char* MultirankCardMechanicRules::DirectionName(const CardModel& card) {
  return card.features.moveUpCardValue ? INCREASE : DECREASE;
}

// Undo takes the opposite neighbour: a rising card goes to GetNeighborIsHigher forwards and to
// GetNeighborIsLower when undone, a falling card the other way round. If both flags are set,
// upward wins. A card with no value, no rank or no direction is left alone.
void MultirankCardMechanicRules::ChangeValue(BaseCard& card, bool undo) {
  const auto& model = card.Model();
  if (!model || !model->cardValue || model->cardValue->rank == CARD_RANK::NONE) return;
  const Features& f = model->features;
  if (!f.moveUpCardValue && !f.moveDownCardValue) return;
  const bool up = f.moveUpCardValue ? !undo : undo;
  const CARD_RANK rank = model->cardValue->rank;
  const CARD_RANK next = up ? GameRules::GetNeighborIsHigher(rank) : GameRules::GetNeighborIsLower(rank);
  if (auto* multirank = dynamic_cast<MultirankCard*>(&card)) {
    multirank->MarkChanged();
    // The face waits for the flip that the logged move plays.
    if (!undo) multirank->HoldFace();
  }
  // A new value object replaces the old one rather than being edited in place, so anything still
  // holding the old value keeps its rank.
  card.SetCardValue(std::make_shared<CardValueModel>(model->cardValue->suit, next));
}

// Has to run after ChangeValue: the card's rank is already the flip's end, and its start is
// rebuilt by stepping one neighbour the other way. Cards not marked as changed are skipped.
void MultirankCardMechanicRules::ChangeView(BaseCard& card, bool undo) {
  auto* multirank = dynamic_cast<MultirankCard*>(&card);
  const auto& model = card.Model();
  if (!multirank || !multirank->IsChanged() || !model || !model->cardValue || model->cardValue->rank == CARD_RANK::NONE) return;
  const Features& f = model->features;
  if (!f.moveUpCardValue && !f.moveDownCardValue) return;
  // The value one move back: against the direction forwards, along it when the move was undone.
  const bool back = f.moveUpCardValue ? !undo : undo;
  const CARD_RANK rank = model->cardValue->rank;
  const CARD_RANK from = back ? GameRules::GetNeighborIsLower(rank) : GameRules::GetNeighborIsHigher(rank);
  // Comes before the active check, so an inactive card gets its face released on undo even though
  // it plays no flip.
  if (undo) multirank->ReleaseFace();
  if (!card.IsActive()) return;
  MultirankCard::Flip flip;
  flip.from = std::make_shared<CardValueModel>(model->cardValue->suit, from);
  flip.to = std::make_shared<CardValueModel>(model->cardValue->suit, rank);
  flip.undo = undo;
  multirank->StartFlip(std::move(flip));
}

// Whether a card takes part in the current move: it must be present, open, on the field and free
// of locks from any mechanic.
bool MultirankCardMechanicRules::Steps(const CardPtr& card) const {
  if (!BaseCard::IsPresent(card) || !card->Model() || !card->IsOpen()) return false;
  if (!card->Model()->features.lockedByFeatures.empty()) return false;
  if (!context_.cardStorage || !context_.cardStorage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) return false;
  CardPtr top;
  // The card on top of the open deck is the one being matched against, so it keeps its value even
  // if the storage still lists it on the field.
  if (context_.cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && top == card) return false;
  return true;
}

void MultirankCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  for (int32_t id : originCards) {
    // Linked before GetMechanicItemId is asked for the same card below.
    LinkMechanicItem(id);
    CardPtr card = context_.cardStorage ? context_.cardStorage->GetCardByCardID(id) : nullptr;
    // Only uncovered cards are reported now; a covered one is reported by ProcessAction when a
    // drop opens it.
    if (card && card->Model() && NothingCovers(*card->Model()))
      MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(id), std::string(DirectionName(*card->Model())), false);
  }
  // operableCards shrinks as cards are played, while originCards stays whole so undo can tell
  // which cards belong here.
  operableCards = originCards;
  // The handler captures this, so it must not outlive the object; the ids kept below let Destroy
  // remove it.
  auto detect = [this](const std::shared_ptr<BaseAction>& action) { OnDetectAction(action); };
  if (context_.onFieldDetectAction) fieldHandler_ = context_.onFieldDetectAction->Add(detect);
  if (context_.onDeckDetectAction) deckHandler_ = context_.onDeckDetectAction->Add(detect);
}

void MultirankCardMechanicRules::OnDetectAction(const std::shared_ptr<BaseAction>& action) {
  if (!bound_ || !context_.cardStorage) return;
  auto* cardAction = dynamic_cast<CardAction*>(action.get());
  if (!cardAction || !CardAction::IsRegularCardDrop(*cardAction)) return;
  // Both events share this handler, and an action announced twice must not step the cards twice.
  for (const auto& [weak, ids] : stepped_)
    if (weak.lock() == action) return;
  std::vector<int32_t> moved;
  for (int32_t id : operableCards) {
    CardPtr card = context_.cardStorage->GetCardByCardID(id);
    if (!Steps(card)) continue;
    ChangeValue(*card, false);
    moved.push_back(id);
  }
  // Forget moves that are gone from the log (played back or dropped with the round).
  stepped_.erase(std::remove_if(stepped_.begin(), stepped_.end(), [](const auto& e) { return e.first.expired(); }),
                 stepped_.end());
  // Stored even when no card moved, so that a repeated detection of the same action is still
  // recognised.
  stepped_.emplace_back(action, std::move(moved));
}

void MultirankCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base) return;
  // The cards this move stepped flip now that it is logged (a move that stepped none flips none).
  if (context_.cardStorage)
    for (const auto& [weak, ids] : stepped_)
      if (weak.lock() == base) {
        for (int32_t id : ids)
          if (CardPtr card = context_.cardStorage->GetCardByCardID(id); card && card->Model()) ChangeView(*card, false);
        break;
      }
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  const CardPtr acting = action->GetFirstCard();
  if (acting && acting->Model()) {
    const int32_t id = acting->Model()->id;
    // A played card stops stepping with later moves; CheckUndoTrigger puts it back.
    operableCards.erase(std::remove(operableCards.begin(), operableCards.end(), id), operableCards.end());
    if (auto card = std::dynamic_pointer_cast<MultirankCard>(acting)) {
      card->HideDecor();
      MechanicEvents::SendCompleted(kAnalyticsName, GetMechanicItemId(id));
    }
  }
  for (const auto& card : OpenedBy(*action))
    if (std::dynamic_pointer_cast<MultirankCard>(card))
      MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(card->Model()->id),
                                    std::string(DirectionName(*card->Model())), false);
}

void MultirankCardMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !context_.cardStorage) return;
  // The cards the move stepped go back, and only those (a bonus card's drop stepped none).
  for (auto it = stepped_.begin(); it != stepped_.end(); ++it) {
    if (it->first.lock() != base) continue;
    for (int32_t id : it->second)
      if (CardPtr card = context_.cardStorage->GetCardByCardID(id); card && card->Model()) {
        // Value first, then view, because ChangeView reads the restored rank as the end of its
        // flip.
        ChangeValue(*card, true);
        ChangeView(*card, true);
      }
    stepped_.erase(it);
    break;
  }
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  const CardPtr acting = action ? action->GetFirstCard() : nullptr;
  if (!acting || !acting->Model()) return;
  const int32_t id = acting->Model()->id;
  // Only a card from the original list returns, and only if it is missing, so the list never gains
  // a duplicate here.
  if (std::find(originCards.begin(), originCards.end(), id) != originCards.end() &&
      std::find(operableCards.begin(), operableCards.end(), id) == operableCards.end()) {
    operableCards.push_back(id);
    MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(id), std::string(DirectionName(*acting->Model())), true);
  }
  // Reverses the HideDecor call made when the card was played.
  if (auto card = std::dynamic_pointer_cast<MultirankCard>(acting)) card->ShowDecor();
}

void MultirankCardMechanicRules::Destroy() {
  // The handlers go before Unbind, which empties the context holding the event pointers. Setting
  // the ids to 0 makes a second Destroy skip the removal.
  if (context_.onFieldDetectAction && fieldHandler_) context_.onFieldDetectAction->Remove(fieldHandler_);
  if (context_.onDeckDetectAction && deckHandler_) context_.onDeckDetectAction->Remove(deckHandler_);
  fieldHandler_ = deckHandler_ = 0;
  stepped_.clear();
  Unbind(bound_, context_);
  MultirankCardMechanicModel::Destroy();
}

namespace {
const RoundRulesRegistration<MultirankCardMechanicRules> kMultirankCardMechanicRulesRules(Mechanics::MULTIRANK_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MultirankCardMechanicRules)
