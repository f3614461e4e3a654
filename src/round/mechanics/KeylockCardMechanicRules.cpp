/*
 * Turns a tap on a keylock card into either the removal of a key and lock pair or a shake, and
 * puts the pair back on undo. ProcessAction filters the tap, TouchedKey chooses the lock and
 * OpenLock builds one action that carries both cards as its data. CheckUndoTrigger later reads
 * that same data, so the payload is the only record of which pair was removed. Both handlers do
 * nothing until Init has bound the round's context, and again after Destroy.
 */
#include "round/mechanics/KeylockCardMechanicRules.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/Cards.h"
#include "round/mechanics/CardSelection.h"
#include "round/mechanics/MechanicCardQueries.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace Q = MechanicCardQueries;

void KeylockCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, false);
}

CardList KeylockCardMechanicRules::GetOpenedLockCards(const CardPtr& key) const {
  CardList out;
  if (!context_.cardStorage) return out;
  for (const auto& card : context_.cardStorage->GetCards(CARD_TYPE::KEYLOCK_CARD))
    if (Q::FreeOnField(*context_.cardStorage, card) && !card->Model()->features.keyOfKeylock) out.push_back(card);
  // Without a key there is no point to measure from, so the list stays in storage order.
  if (key) std::stable_sort(out.begin(), out.end(), SorterKeylockCards{key->WorldPosition()});
  return out;
}

void KeylockCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE || !context_.cardStorage) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  // The tap type is not specific to this mechanic; the cast to KeylockCard is what drops taps on
  // other feature cards.
  auto card = action ? std::dynamic_pointer_cast<KeylockCard>(action->GetFirstCard()) : nullptr;
  if (!card || !card->Model()) return;
  if (card->Model()->features.keyOfKeylock)
    TouchedKey(card);
  else
    ShakeUnsuitable(card);
  // Checked after the tap is handled, so the tap that removes the last pair also reports
  // completion.
  if (!Q::AnyOnField(*context_.cardStorage, CARD_TYPE::KEYLOCK_CARD)) MechanicEvents::SendCompleted(kAnalyticsName, 0);
}

void KeylockCardMechanicRules::TouchedKey(const CardPtr& key) {
  const CardList locks = GetOpenedLockCards(key);
  // front() on an empty list is undefined, so this test has to come before OpenLock.
  if (locks.empty()) {
    ShakeUnsuitable(key);
    return;
  }
  OpenLock(key, locks.front());
}

void KeylockCardMechanicRules::OpenLock(const CardPtr& key, const CardPtr& lock) {
  // The world positions are taken while both cards are still on the field, before PopCard moves
  // them.
  KeylockAnimationData data{{key, lock}, key->WorldPosition(), lock->WorldPosition()};
  auto action = std::make_shared<CardAction>(key, std::any(data), MechanicActionTypes::OPEN_KEYLOCK, Priority::MINOR);
  if (auto& field = context_.fieldEditor) {
    CardList freed = field->GetUnlockedCardsByIds(key->Model()->locks, key->Model()->id, Mechanics::NONE);
    const CardList byLock = field->GetUnlockedCardsByIds(lock->Model()->locks, lock->Model()->id, Mechanics::NONE);
    // Merges the two lists without duplicates: freed {A, B} and byLock {B, C} give {A, B, C}, so a
    // card that both uncover is opened once.
    for (const auto& c : byLock)
      if (std::find(freed.begin(), freed.end(), c) == freed.end()) freed.push_back(c);
    field->OpenCards(freed, action);
    std::vector<BaseAction::ActionPtr> bonus;
    field->OpenBonusCard(bonus, freed, nullptr);
    if (context_.actionManager && !bonus.empty()) context_.actionManager->AddActions(bonus, false);
  }
  // ProcessAction has already checked cardStorage, so it is used directly here. The field editor
  // and the action manager are optional: without them the pair still leaves the field.
  context_.cardStorage->PopCard(key, TypesOfCardPlaces::CLOUD);
  context_.cardStorage->PopCard(lock, TypesOfCardPlaces::CLOUD);
  if (context_.actionManager) context_.actionManager->AddAction(action, true);
}

void KeylockCardMechanicRules::ShakeUnsuitable(const CardPtr& card) {
  if (!context_.actionManager || !card) return;
  const char* type =
      card->IsOpen() ? CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD : CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD;
  context_.actionManager->AddAction(std::make_shared<CardAction>(card, type, Priority::MINOR));
}

void KeylockCardMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != MechanicActionTypes::OPEN_KEYLOCK || !context_.cardStorage) return;
  // A booster's removal of a lone keylock card carries its drop data instead: the undo manager's
  // own step has put that card back.
  const auto* data = base->DataAs<KeylockAnimationData>();
  if (!data) return;
  for (const auto& card : data->Cards)
    if (BaseCard::IsPresent(card)) context_.cardStorage->PopCard(card, TypesOfCardPlaces::FIELD);
  // A second pass, so both cards are back on the field before any cover is restored. A key with id
  // 7 and locks {3, 4} calls UndoRemoveLock(7) on cards 3 and 4; a card under both key and lock
  // gets one call for each id.
  for (const auto& card : data->Cards) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    for (int32_t covered : card->Model()->locks)
      if (CardPtr other = context_.cardStorage->GetCardByCardID(covered); BaseCard::IsPresent(other))
        other->UndoRemoveLock(card->Model()->id);
  }
}

void KeylockCardMechanicRules::Destroy() {
  bound_ = false;
  context_ = MechanicsRoundContext{};
  KeylockCardMechanicsModel::Destroy();
}

namespace {
// Nothing here refers to these two constants by name: constructing them at static initialisation
// is their whole effect. The factory makes a new rules object on each call.
const MechanicRulesRegistration kKeylockCardMechanicRulesRules(Mechanics::KEYLOCK_CARD,
                                                               []() -> std::shared_ptr<BaseMechanicsModel> {
                                                                 return std::make_shared<KeylockCardMechanicRules>();
                                                               });
const MechanicClasses::Registration kKeylockCardMechanicRulesRuns(Mechanics::KEYLOCK_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(KeylockCardMechanicRules)
