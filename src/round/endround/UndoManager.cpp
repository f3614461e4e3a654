/*
 * Takes back the latest undoable step of the round by consuming the action log from its end.
 * DetectUndoCardActions pauses the queue around the walk, TryFindAction removes actions and picks
 * those to undo with the help of UndoRules, and UpdateModels moves the cards before OnUndoAction
 * tells the listeners. The log, the depth counter and the recorded id ranges are shared by nested
 * steps, so only the outermost one stops and restarts the queue.
 */
#include "round/endround/UndoManager.h"

#include "core/ActionManager.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "round/endround/StreakAction.h"

namespace Tillbrook::Game {

namespace {
// The card covers again the cards it covered when it left the field.
void RestoreLocks(CardStorage& storage, const CardPtr& card) {
  if (!card || !card->Model()) return;
  const int32_t id = card->Model()->id;
  // The model's locks are the ids of the cards it covered; each one still present gets this card's
  // id back as a lock, and the others are skipped.
  for (int32_t covered : card->Model()->locks) {
    CardPtr other = storage.GetCardByCardID(covered);
    if (BaseCard::IsPresent(other)) other->UndoRemoveLock(id);
  }
}

void ToTop(CardStorage& storage, const CardPtr& card, TypesOfCardPlaces place) {
  if (BaseCard::IsPresent(card)) storage.PopCard(card, place);
}
}  // namespace

UndoManager::UndoManager(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager)
    : cardStorage_(std::move(cardStorage)), actionManager_(actionManager), rules_(std::make_unique<UndoRules>(actionManager)) {}

UndoManager::~UndoManager() { UndoManager::Destroy(); }

// Can run more than once. The rules object is kept, only cut off from the log, so a walk that a
// listener ends through Destroy can still ask it a last question.
void UndoManager::Destroy() {
  cardStorage_.reset();
  actionManager_ = nullptr;
  OnUndoAction.Clear();
  if (rules_) rules_->Destroy();
}

// A subscriber may ask for a further step while one runs (the magnet mechanic undoing its chain):
// the inner walk goes on from the log as the outer one left it.
void UndoManager::DetectUndoCardActions() {
  if (!actionManager_) return;
  // A listener may call Destroy during the walk and clear the member; the local pointer still lets
  // the queue be restarted below.
  ActionManager* log = actionManager_;
  const bool outer = depth_ == 0;
  const bool wasRunning = log->IsRunning();
  const int64_t firstId = log->NextId();
  if (outer && wasRunning) log->Stop();
  ++depth_;
  TryFindAction();
  --depth_;
  if (!outer) return;
  if (wasRunning) {
    log->Start(log->IsFast());
    log->Update();
  }
  // Read after Update, so actions logged while the queue catches up count as the undo's own too.
  // If NextId was 40 before the walk and is 43 now, the range [40, 43) covers 40, 41 and 42; an
  // unchanged id records nothing.
  if (log->NextId() > firstId) loggedByUndo_.emplace_back(firstId, log->NextId());
}

bool UndoManager::IsLoggedByUndo(int64_t actionId) const {
  for (const auto& [first, end] : loggedByUndo_)
    if (actionId >= first && actionId < end) return true;
  return false;
}

void UndoManager::TryFindAction() {
  bool first = true;
  // Both conditions are checked again on each pass: a listener may have called Destroy, and the
  // last removal may have brought an edge action to be the last card action.
  while (actionManager_ && rules_->HasAction()) {
    const BaseAction::ActionPtr action = actionManager_->GetLastAction();
    if (!action) return;
    actionManager_->RemoveLastAction();
    // The action is already off the log here, so one that is skipped is gone for good and the walk
    // goes on to the one before it. Skipped actions do not raise the undo counter, which grows at
    // most once per walk.
    if (IsLoggedByUndo(action->Id) || !rules_->AvailableForUndo(*action)) continue;
    if (first) {
      ++MechanicUtils::undoCounter;  // the mechanics report undo steps in their analytics
      first = false;
    }
    // The cards are back in their places before the listeners run, so these see the restored
    // table.
    UpdateModels(*action);
    OnUndoAction.Invoke(action);
    // With a game event logged on top of a card drop, the event is undone first, asks for its
    // predecessor, and the next pass takes the drop.
    if (!rules_->NeedUndoPreviousAction(*action)) return;
  }
}

// A type without a branch here moves no card; its undo is left to the listeners of OnUndoAction.
void UndoManager::UpdateModels(const BaseAction& action) {
  if (!cardStorage_) return;
  CardStorage& storage = *cardStorage_;
  const std::string& type = action.type;
  const auto* cardAction = dynamic_cast<const CardAction*>(&action);

  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == MechanicActionTypes::DROP_SECOND_MAGNET_CARD) {
    if (!cardAction) return;
    const CardPtr card = cardAction->GetFirstCard();
    ToTop(storage, card, TypesOfCardPlaces::FIELD);
    RestoreLocks(storage, card);
  } else if (type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD) {
    if (!cardAction) return;
    const CardPtr card = cardAction->GetFirstCard();
    ToTop(storage, card, TypesOfCardPlaces::FIELD);
    // The bonus card may have put cards into the deck, logged as a sub-action; these go back to
    // CLOUD.
    if (auto added = std::dynamic_pointer_cast<CardAction>(action.GetSubActionByType(CardActionTypes::ADD_CARDS_TO_DECK));
        added && added->cards())
      for (const auto& c : *added->cards()) ToTop(storage, c, TypesOfCardPlaces::CLOUD);
    RestoreLocks(storage, card);
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK ||
             type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK) {
    if (!cardAction || !cardAction->cards()) return;
    for (const auto& c : *cardAction->cards()) ToTop(storage, c, TypesOfCardPlaces::DECK);
  } else if (type == MechanicActionTypes::OPEN_KEYLOCK) {
    if (!cardAction || !cardAction->cards()) return;
    for (const auto& c : *cardAction->cards()) {
      ToTop(storage, c, TypesOfCardPlaces::FIELD);
      RestoreLocks(storage, c);
    }
  } else if (type == MechanicActionTypes::DROP_EXTRA_LOCK) {
    if (!cardAction) return;
    if (const auto* cards = action.DataAs<CardList>(); cards && !cards->empty())
      ToTop(storage, cards->front(), TypesOfCardPlaces::OPEN_DECK);
    // The extra lock is kept under the card's own id, so the card is locked by itself again rather
    // than by a card above it.
    if (const CardPtr card = cardAction->GetFirstCard(); BaseCard::IsPresent(card) && card->Model())
      card->UndoRemoveLock(card->Model()->id);
  } else if (type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE) {
    const auto* streak = dynamic_cast<const StreakAction*>(&action);
    if (!streak) return;
    const auto& finished = streak->previousPurpose;
    // Only the two card rewards have cards to send back; for Gold and Star no card moves here.
    if ((finished.rewardType == GameRewardTypes::WildCard || finished.rewardType == GameRewardTypes::AdditionalCard) &&
        finished.reward)
      for (const auto& c : *finished.reward) ToTop(storage, c, TypesOfCardPlaces::CLOUD);
  }
}

}  // namespace Tillbrook::Game
