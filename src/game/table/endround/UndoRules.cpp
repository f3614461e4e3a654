/*
 * Decides whether undo is on offer, whether a given action may be undone, and whether undoing it
 * also takes back the action before it. Fixed tables of type names give the basic answers, and the
 * methods add what a name alone cannot tell, such as whether a card drop was a regular one.
 * HasAction and HasCardActionAvailableForUndo read the action log, while AvailableForUndo and
 * NeedUndoPreviousAction judge just the action they are given. The questions are answered
 * independently, so one type may stand in several tables. None of these methods changes the log.
 */
#include "game/table/endround/UndoRules.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "core/ActionManager.h"
#include "game/table/CardAction.h"
#include "game/table/endround/StreakAction.h"
#include "liveops/GameEventAction.h"

namespace Tillbrook::Game {

namespace {

using TypeSet = std::unordered_set<std::string_view>;

// Types that undo does not reach past: the log search stops at the newest of them, and HasAction
// refuses when the last card action is one. Being here does not put a type among the never undone
// ones. GET_WILD_CARD, for example, is an edge that AvailableForUndo accepts, while
// APPLY_BOOSTER_TORNADO is in both tables.
const std::array<std::string_view, 12> kEdgeActions = {"GET_WILD_CARD",
                                                       "FIRST_TAKE_CARD_FROM_DECK",
                                                       "APPEAR_CARDS_PATTERN_ANIMATION",
                                                       "PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED",
                                                       "PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED",
                                                       "PREPARING_IS_COMPLETED",
                                                       "ADD_BOOSTER_DICE_CARD",
                                                       "ADD_BOOSTER_TORNADO",
                                                       "APPLY_BOOSTER_TORNADO",
                                                       "APPLY_BOOSTER_EXTRA_CARDS",
                                                       "APPLY_BOOSTER_WILDCARD",
                                                       "SHOW_REWARD_CARD_HIDING"};

// AvailableForUndo refuses these types. A type missing from the table counts as undoable, so a new
// action that must stay done has to be added here. The set is built on first use, and its views
// point at string literals, which live as long as the program.
const TypeSet& NeverUndone() {
  static const TypeSet set = {
      "SHOW_MOVING_PATTERN_MECHANIC_RULES", "APPLY_BOOSTER_TORNADO", "SHOW_CURTAIN_RANDOM_MECHANIC_RULES",
      "SHOW_BOMB_DEFUSE_WILD", "HIDE_RADEVO_BOOSTER", "SHOW_BOMB_CARD", "SHAKE_UNSUITABLE_OPENED_CARD",
      "HIDE_BOMB_DEFUSE", "STREAK_CARD_REWARD", "DROP_PHANTOM_CARD_FROM_FIELD", "SLOTS_TIMER_INTRODUCE", "SHOW_CARDS",
      "APPLY_BOOSTER_EXTRA_CARDS", "HIDE_LOCK_MECHANIC_RULES", "FIELD_TAP_ON_CARD_WITH_FEATURE",
      "SHOW_LOCK_KEYLOCK_CARD_RULES", "HIDE_KEYLOCK_CARD_RULES", "HIDE_MAGNET_CARD_RULES", "SHOW_STREAK_STAR",
      "SHOW_BEE_MECHANIC_LAST_CARD", "LEAVE_GAME", "SHOW_SAFE", "ADD_CARDS_TO_DECK_FOR_AD", "DROPPING_FIRST_CARD",
      "SHOW_NET_CARD", "SHOW_ONLYSUIT_CARD_RULES", "SHOW_MARKET", "SHOW_RADEVO_DOUBLE_STREAK",
      "DISAPPEAR_CARDS_PATTERN_ANIMATION", "LIVEOPS_FEATURE_OPENED", "DOOR_ANIMATION", "FLYING_COINS",
      "SHOW_REWARD_CARD_OPENING", "HIDE_COINS_FROM_CARD", "SHOW_NET_CARD_REMOVING", "HIDE_BASKET_RULES",
      "HIDE_RADEVO_TIP", "HIDE_CURTAIN_MECHANIC_RULES", "HIDE_DOOR_AND_KEY_MECHANIC_RULES",
      "SHOW_RADEVO_AVAILABLE_WILD_CARD", "HIDE_MOVING_PATTERN_MECHANIC_RULES",
      "LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT", "DROP_BONUS_CARD_FROM_OPPONENT_FIELD", "APPLY_BOOSTER_WILDCARD",
      "SHOW_BASKET_RULES", "PREPARING_IS_COMPLETED", "SHOW_RADEVO_NEXT_CARD", "TO_CHANGE_AMOUNT_OF_COINS",
      "HIDE_WILD_CARD_MECHANIC_RULES", "FLYING_STARS", "HIDE_BEE_MECHANIC_RULES", "XP_GAIN",
      "COUNT_TOURNAMENT_POINTS", "SHOW_RADEVO_EXTRA_CARDS_USING", "HIDE_NET_CARD_REMOVING",
      "SHOW_STREAK_LENGTH_POPUP", "SHOW_RADEVO_USE_BOOSTERS_MORE", "SLOTS_TIMER_SPOTLIGHT_BOOSTER",
      "ADD_BOOSTER_DICE_CARD", "SHOW_KEY_KEYLOCK_CARD_RULES", "ADD_FROM_STREAK_REWARD",
      "SHOW_WILD_CARD_MECHANIC_RULES", "MOVE_OPPONENT_FIELD", "GET_RADEVO_CARD_FROM_DECK",
      "SHOW_RADEVO_WILD_CARD_USING", "SHOW_AUTO_CLOSE_TIP", "HIDE_ONLYSUIT_CARD_RULES", "SHOW_STREAK_COMPLETE_POPUP",
      "TRY_TO_HIDE_RADEVO_HINT", "TIME_INTERVAL", "ADD_CARDS_TO_DECK", "SHOW_MULTIRANK_CARD_RULES",
      "ADD_BOOSTER_TORNADO", "SHOW_CURTAIN_MECHANIC_RULES", "GET_RADEVO_CARD_FROM_DECK_MORE",
      "FLYING_TOURNAMENT_POINTS", "SHAKE_CARD_ON_FIELD", "SHOW_RADEVO_UNDO_USING", "SHOW_BOMB_DEFUSE",
      "SHOW_STREAK_CONGRATS_POPUP", "REMOVE_CARD_FROM_FLYING_QUEUE", "GEM_HUNT_TIMER_INTRODUCE",
      "SHAKE_UNSUITABLE_LOCKED_CARD", "SHOW_NEW_STREAK", "PVP_POP_UP", "APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE",
      "HIDE_BOMB_USE_WILD", "SHOW_BEE_MECHANIC_RULES", "CARD_FLYING_COINS", "GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER",
      "HIDE_CURTAIN_RANDOM_MECHANIC_RULES", "DROP_OPPONENT_CARD_FROM_FIELD", "SHOW_RADEVO_USE_BOOSTERS",
      "SHOW_MAGNET_CARD_RULES", "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD", "SHOW_DOOR_AND_KEY_MECHANIC_RULES",
      "SHOW_LOCK_MECHANIC_RULES", "HIDE_MULTIRANK_CARD_RULES", "FLYING_KEY", "MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK",
      "CANCELED_LEAVING_FROM_GAME", "SHOW_BOMB_USE_WILD"};
  return set;
}

// Undoing one of these carries on to the action before it. Some types are also in the never undone
// table: for TO_CHANGE_AMOUNT_OF_COINS, AvailableForUndo says no and NeedUndoPreviousAction says
// yes, so a caller has to ask both questions.
const TypeSet& UndoWithPrevious() {
  static const TypeSet set = {
      "BEE_CARD_TOUCH_ANIMATION", "DROP_BONUS_CARD_FROM_FIELD", "SHAKE_UNSUITABLE_OPENED_CARD",
      "DROP_PHANTOM_CARD_FROM_FIELD", "BEE_HIDDEN", "FIELD_TAP_ON_CARD_WITH_FEATURE", "LOCK_REMOVED",
      "ADD_CARDS_TO_DECK_FOR_AD", "BEE_READY_TO_FLY_ANIMATION", "MAGNET_CARDS_DROP_COMPLETE", "LIVEOPS_FEATURE_OPENED",
      "ADD_NET_TO_FIELD_CARD", "TAKE_CARDS_AND_CHANGE_PURPOSE", "CLEAN_STAR", "ADD_CARD_TO_DECK_FROM_STREAK",
      "LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT", "MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK", "MOVE_FIELD",
      "TO_CHANGE_AMOUNT_OF_COINS", "BEE_FLY_ON_CARD_ANIMATION", "FILL_STAR", "ADD_STAR_INTO_STAR_METER",
      "NOTIFY_ABOUT_AVAILABLE_WILD_CARD", "ADD_FROM_STREAK_REWARD", "TOURNAMENT_POINTS_FOR_DROPPED_CARD",
      "TAKE_COINS_AND_CHANGE_PURPOSE", "ADD_CARDS_TO_DECK", "SHOW_POINT", "SHAKE_CARD_ON_FIELD", "CLEAN_ALL",
      "BEE_IDLE_ANIMATION", "NEW_PURPOSE", "SHAKE_UNSUITABLE_LOCKED_CARD", "BEE_FLY_AWAY_ANIMATION",
      "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD", "MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK",
      // The change of a Star purpose goes back with the point that completed it, as the others do.
      StreakActionTypes::CHANGE_PURPOSE};
  return set;
}

// Finding one of these in the log is what puts undo on offer. MOVE_CARD_FROM_DECK_TO_OPEN_DECK
// does so, but its counterpart for an empty open deck is absent, so that opening move alone gives
// the player nothing to undo.
const TypeSet& MakesAvailable() {
  static const TypeSet set = {"DROP_BONUS_CARD_FROM_FIELD", "DROP_SECOND_MAGNET_CARD", "ADD_CARD_TO_DECK_FROM_STREAK",
                              "MOVE_CARD_FROM_DECK_TO_OPEN_DECK", "REMOVE_NET_FROM_FIELD_CARD", "DROP_EXTRA_LOCK",
                              "OPEN_KEYLOCK", "DROP_CARD_FROM_FIELD"};
  return set;
}

// An action that carries the drop type without being a CardAction cannot be examined further and
// counts as ordinary.
bool IsOrdinaryDrop(const BaseAction& action) {
  const auto* card = dynamic_cast<const CardAction*>(&action);
  return !card || CardAction::IsRegularCardDrop(*card);
}

}  // namespace

// The name must match in full, including case, as in the set lookups below.
bool UndoRules::IsEdgeAction(std::string_view type) {
  return std::find(kEdgeActions.begin(), kEdgeActions.end(), type) != kEdgeActions.end();
}
bool UndoRules::IsNeverUndone(std::string_view type) { return NeverUndone().count(type) != 0; }
bool UndoRules::IsUndoWithPrevious(std::string_view type) { return UndoWithPrevious().count(type) != 0; }
bool UndoRules::MakesUndoAvailable(std::string_view type) { return MakesAvailable().count(type) != 0; }

// Looks just at the last card action, not at whether that action can be undone;
// HasCardActionAvailableForUndo makes the deeper search.
bool UndoRules::HasAction() const {
  if (!_actionManager || !_actionManager->HasActions()) return false;
  const auto last = _actionManager->GetLastAction<CardAction>();
  return last && !IsEdgeAction(last->type);
}

bool UndoRules::AvailableForUndo(const BaseAction& action) const {
  // An action without a type passes here, yet NeedUndoPreviousAction does not chain it to its
  // predecessor unless it is a live-ops action.
  if (action.type.empty()) return true;
  if (IsNeverUndone(action.type)) return false;
  // The type alone is not enough for a drop, as the card decides whether it was a regular one.
  if (action.type == CardActionTypes::DROP_CARD_FROM_FIELD) return IsOrdinaryDrop(action);
  return true;
}

bool UndoRules::NeedUndoPreviousAction(const BaseAction& action) const {
  // Tested before the empty type, so a live-ops action goes back with its predecessor whatever its
  // type says.
  if (dynamic_cast<const GameEventAction*>(&action)) return true;
  if (action.type.empty()) return false;
  return IsUndoWithPrevious(action.type);
}

// Walks the log from the newest action back until one settles the answer. With
// PREPARING_IS_COMPLETED, a regular DROP_CARD_FROM_FIELD and SHAKE_CARD_ON_FIELD in the log, the
// shake is passed over and the drop gives true. Without the drop, the search meets the edge and
// gives false.
bool UndoRules::HasCardActionAvailableForUndo() const {
  if (!_actionManager) return false;
  // The signed index starts at -1 for an empty log, so the loop is skipped and the answer is
  // false.
  for (int64_t i = _actionManager->GetActionsCount() - 1; i >= 0; --i) {
    const auto action = _actionManager->GetActionAt(i);
    if (!action || action->type.empty()) continue;
    // The edge test comes first, so a type added to both tables would end the search with false.
    if (IsEdgeAction(action->type)) return false;
    if (MakesUndoAvailable(action->type)) {
      // The newest field drop settles the answer either way: if it is not ordinary, older moves
      // are not looked at.
      if (action->type == CardActionTypes::DROP_CARD_FROM_FIELD) return IsOrdinaryDrop(*action);
      return true;
    }
  }
  return false;
}

}  // namespace Tillbrook::Game
