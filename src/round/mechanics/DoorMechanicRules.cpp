/*
 * Runs a level's chain of doors: Init queues the doors and makes the first one current, and
 * dropped key cards are counted against the current door until its last key brings the next one
 * forward. SetCurrentDoor moves the chain on and places the new door's keys before it raises the
 * two events, so listeners read a finished door. ProcessAction turns steps of the round into door
 * steps for the action manager. It ignores everything before Init and after Destroy.
 */
#include "round/mechanics/DoorMechanicRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kDoorMechanicRulesArea = "DoorMechanic:";
}

std::shared_ptr<DoorPatternModel> DoorMechanicRules::CurrentDoorPattern() const {
  if (current_) return current_;
  return Doors.empty() ? nullptr : Doors.front();
}

// The ids come from the keys not yet collected, since TryAddKey erases an id as its card drops.
// Cards that are no longer on the field are passed over, so the result can be shorter than
// KeyCardsIds.
std::vector<Platform::Vector3> DoorMechanicRules::KeyHolderPositions() const {
  std::vector<Platform::Vector3> out;
  const auto door = CurrentDoorPattern();
  if (!bound_ || !door || !context_.cardStorage) return out;
  for (int32_t id : door->KeyCardsIds)
    if (context_.cardStorage->HasCardID(id, TypesOfCardPlaces::FIELD))
      if (CardPtr card = context_.cardStorage->GetCardByCardID(id)) out.push_back(card->WorldPosition());
  return out;
}

// Held keys are those still on cards, not the collected ones, so this belongs before the first key
// is collected; a later call would place a collected key anew. For example, with a target of 3,
// KeyCardsIds {5} and possible holders {5, 7, 7, 9}, the candidates are 7 and 9 and both get a
// key.
void DoorMechanicRules::SetMissingKey(DoorPatternModel& door) {
  if (door.lastDoor) return;
  const int32_t held = static_cast<int32_t>(door.KeyCardsIds.size());
  if (held >= door.targetCountOfKey) return;
  const auto report = [&door] {
    Platform::Log::Error(kDoorMechanicRulesArea, "No possible key holders for pattern id = " + std::to_string(door.Id));
  };
  if (door.possibleKeyHolders.empty()) {
    report();
    return;
  }
  // Distinct candidates, first occurrence first, none that already holds a key: a card holding two
  // keys of one door could only give one, and the door would never open.
  std::vector<int32_t> candidates;
  for (int32_t id : door.possibleKeyHolders)
    if (std::find(candidates.begin(), candidates.end(), id) == candidates.end() &&
        std::find(door.KeyCardsIds.begin(), door.KeyCardsIds.end(), id) == door.KeyCardsIds.end())
      candidates.push_back(id);
  for (int32_t missing = door.targetCountOfKey - held; missing > 0; --missing) {
    if (candidates.empty()) {
      report();
      return;
    }
    const auto at = static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(candidates.size())));
    door.KeyCardsIds.push_back(candidates[at]);
    // A chosen card leaves the candidates, so the next draw cannot give it a second key.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// Erasing the id makes a card count once, even if the same card is dropped again after an undo.
// With a target of 2 and no keys collected, the first key card answers 0 and the second unlocks
// the door and answers 1.
int32_t DoorMechanicRules::TryAddKey(DoorPatternModel& door, int32_t cardId) {
  const auto it = std::find(door.KeyCardsIds.begin(), door.KeyCardsIds.end(), cardId);
  if (it == door.KeyCardsIds.end()) return kNotAKey;
  door.KeyCardsIds.erase(it);
  ++door.keysAmount_;
  if (door.keysAmount_ == door.targetCountOfKey) {
    door.Unlocked = true;
    return kDoorOpened;
  }
  return kKeyCollected;
}

void DoorMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  queue_.clear();
  // With no current door, CurrentDoorPattern falls back to the first entry of Doors, which
  // SetCurrentDoor relies on below.
  current_.reset();
  for (const auto& door : Doors)
    if (door) queue_.push_back(door);
  for (const auto& door : queue_) LinkMechanicItem(door->Id);
  if (queue_.empty()) {
    Platform::Log::Error(kDoorMechanicRulesArea, "a door mechanic without doors: the level's next patterns never come");
    return;
  }
  SetCurrentDoor();
}

// The order matters: the previous door is read before current_ is overwritten, and lastDoor is set
// before SetMissingKey, which gives the last door no keys. With doors A, B and C, Init makes A
// current, and two unlocks lead to B and then C, which becomes the last door as the queue runs
// empty.
void DoorMechanicRules::SetCurrentDoor() {
  if (queue_.empty()) return;
  const std::shared_ptr<DoorPatternModel> previous = CurrentDoorPattern();
  const int32_t previousId = previous ? previous->Id : -1;
  current_ = queue_.front();
  queue_.pop_front();
  if (queue_.empty()) current_->lastDoor = true;
  SetMissingKey(*current_);
  OnPatternChange.Invoke(current_->Id);
  OnCurrentDoorChanged.Invoke();
  // At Init the previous door is the fallback, the first door itself, so the ids match and no
  // completion is sent for a door nobody has opened.
  if (previousId != current_->Id) MechanicEvents::SendCompleted(kAnalyticsName, GetMechanicItemId(previousId));
  if (!current_->lastDoor)
    MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(current_->Id), std::to_string(current_->targetCountOfKey),
                                  false);
}

// With an empty queue the current door stays as it is.
void DoorMechanicRules::OnDoorUnlocked() {
  if (!queue_.empty()) SetCurrentDoor();
}

void DoorMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !current_) return;
  if (base->type == CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION) {
    const bool cloudHasCards = context_.cardStorage && context_.cardStorage->HasAnyCards(TypesOfCardPlaces::CLOUD);
    if (context_.actionManager)
      context_.actionManager->AddAction(std::make_shared<MechanicAction>(
          std::any(cloudHasCards), MechanicActionTypes::SHOW_DOOR_APPEARING_ANIMATION, Priority::MAJOR));
    return;
  }
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action || ActionHasSameFeatureInfo(*action)) return;
  const CardPtr card = action->GetFirstCard();
  if (!card || !card->Model()) return;
  const int32_t result = TryAddKey(*current_, card->Model()->id);
  if (result == kNotAKey) return;
  // The door that got its last key opens now: the next one is current before the key flies.
  if (result == kDoorOpened) OnDoorUnlocked();
  // The card's place is taken now and travels with the step, so the flight does not depend on
  // where the card is later. MechanicsState carries TryAddKey's answer, which tells a plain key
  // from the one that opened the door, although current_ may already be the next door.
  auto step = std::make_shared<CardAction>(card, std::any(FlyingKeyData{card->WorldPosition()}),
                                           MechanicActionTypes::DOOR_ANIMATION, Priority::MINOR);
  auto info = std::make_shared<FeatureActionInfo>();
  info->Position = Platform::Vector2(card->Model()->x, card->Model()->y);
  info->MechanicsType = Mechanics::DOOR;
  info->MechanicsState = result;
  step->featureActionInfo = info;
  if (context_.actionManager) context_.actionManager->AddAction(step);
}

void DoorMechanicRules::Destroy() {
  // Clearing bound_ makes ProcessAction and KeyHolderPositions return early, so neither reaches
  // into the emptied context.
  bound_ = false;
  context_ = MechanicsRoundContext{};
  OnPatternChange.Clear();
  OnCurrentDoorChanged.Clear();
  queue_.clear();
  DoorMechanicsModel::Destroy();
}

namespace {
// The object's constructor registers the factory during static initialization; nothing in the unit
// calls it directly.
const MechanicRulesRegistration kDoorMechanicRulesRules(Mechanics::DOOR, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<DoorMechanicRules>();
});
const MechanicClasses::Registration kDoorMechanicRulesRuns(Mechanics::DOOR);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DoorMechanicRules)
