/*
 * Answers whether a new card action cuts short one that is already playing, using two tables built
 * once in the constructor. Each table maps the new action's type to the types it stops, and one
 * lookup serves both. Normal play and undo have separate tables because their rules differ for the
 * same pair.
 */
#include "game/animation/AnimationStopRules.h"

#include <algorithm>

namespace Tillbrook::Game {

AnimationStopRules::AnimationStopRules() {
  const std::string draw = "MOVE_CARD_FROM_DECK_TO_OPEN_DECK";
  const std::string drawToEmpty = "MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK";
  const std::string streakCard = "ADD_CARD_TO_DECK_FROM_STREAK";
  const std::string bonusDrop = "DROP_BONUS_CARD_FROM_FIELD";
  const std::string shakeField = "SHAKE_CARD_ON_FIELD";
  const std::string extraLock = "DROP_EXTRA_LOCK";
  const std::string drop = "DROP_CARD_FROM_FIELD";
  const std::string shakeOpened = "SHAKE_UNSUITABLE_OPENED_CARD";
  const std::string shakeLocked = "SHAKE_UNSUITABLE_LOCKED_CARD";

  _types[draw] = {streakCard, bonusDrop, extraLock};
  _types[drawToEmpty] = {};
  _types[streakCard] = {draw};
  _types[bonusDrop] = {draw};
  // A new field shake replaces one still running; in undo the same pair stops nothing.
  _types[shakeField] = {shakeField};
  // The relation is one-way, so argument order matters: an extra lock dropping stops a card drop
  // here, but a card drop stops an extra lock only in the undo table.
  _types[extraLock] = {draw, drawToEmpty, drop};
  _types[drop] = {shakeOpened, shakeLocked, shakeField};

  _undoTypes[draw] = {streakCard, bonusDrop, extraLock};
  _undoTypes[drawToEmpty] = {extraLock};
  _undoTypes[streakCard] = {draw};
  _undoTypes[bonusDrop] = {draw};
  _undoTypes[shakeField] = {};
  _undoTypes[extraLock] = {draw, drawToEmpty};
  _undoTypes[drop] = {extraLock, shakeOpened, shakeLocked};
}

bool AnimationStopRules::Lookup(const std::unordered_map<std::string, std::vector<std::string>>& map,
                                const std::string& first, const std::string& second) {
  const auto it = map.find(first);
  // An unlisted type gives the same answer as an empty list: nothing is stopped.
  if (it == map.end()) return false;
  return std::find(it->second.begin(), it->second.end(), second) != it->second.end();
}

bool AnimationStopRules::MustStopAnimation(bool isUndo, const std::string& firstAction,
                                           const std::string& secondAction) const {
  // For a dropped card against SHAKE_CARD_ON_FIELD, the normal table gives true and the undo table
  // false.
  if (isUndo) return MustStopUndoAnimation(firstAction, secondAction);
  return Lookup(_types, firstAction, secondAction);
}

bool AnimationStopRules::MustStopUndoAnimation(const std::string& firstAction, const std::string& secondAction) const {
  return Lookup(_undoTypes, firstAction, secondAction);
}

void AnimationStopRules::Destroy() { _types.clear(); }

}  // namespace Tillbrook::Game
