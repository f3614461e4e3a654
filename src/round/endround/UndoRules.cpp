/*
 * Answers what undo may do with a logged action, by combining the flags of its kind with the
 * action's class and content. HasAction guards each pass of an undo walk, AvailableForUndo and
 * NeedUndoPreviousAction judge the action just taken off, and HasCardActionAvailableForUndo looks
 * ahead without changing the log.
 */
#include "round/endround/UndoRules.h"

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "game/table/CardAction.h"
#include "liveops/GameEventAction.h"

namespace Tillbrook::Game {

namespace {

// An action that is not a CardAction passes as ordinary; only card actions can fail the test.
bool IsOrdinaryDrop(const BaseAction& action) {
  const auto* card = dynamic_cast<const CardAction*>(&action);
  return !card || CardAction::IsRegularCardDrop(*card);
}

}  // namespace

bool UndoRules::IsEdgeAction(std::string_view type) { return ActionKinds::Of(type).undoEdge; }
bool UndoRules::IsNeverUndone(std::string_view type) { return ActionKinds::Of(type).neverUndone; }
bool UndoRules::IsUndoWithPrevious(std::string_view type) { return ActionKinds::Of(type).undoWithPrevious; }
bool UndoRules::MakesUndoAvailable(std::string_view type) { return ActionKinds::Of(type).makesUndoAvailable; }

bool UndoRules::HasAction() const {
  if (!actionManager_ || !actionManager_->HasActions()) return false;
  // Looks at the last card action, not the last entry, so game events lying on top of an edge
  // action do not open the way to it.
  const auto last = actionManager_->GetLastAction<CardAction>();
  return last && !IsEdgeAction(last->type);
}

bool UndoRules::AvailableForUndo(const BaseAction& action) const {
  if (!action.TakesPartInUndo()) return false;
  if (action.type.empty()) return true;
  const ActionKind& kind = ActionKinds::Of(action.type);
  if (kind.neverUndone) return false;
  if (kind.undoOnlyAsOrdinaryDrop) return IsOrdinaryDrop(action);
  return true;
}

bool UndoRules::NeedUndoPreviousAction(const BaseAction& action) const {
  // Tested before the type, so a game event without a type still pulls the action before it along.
  if (dynamic_cast<const GameEventAction*>(&action)) return true;
  if (action.type.empty()) return false;
  return IsUndoWithPrevious(action.type);
}

bool UndoRules::HasCardActionAvailableForUndo() const {
  if (!actionManager_) return false;
  // The index is signed, so an empty log starts at -1 and skips the loop.
  for (int64_t i = actionManager_->GetActionsCount() - 1; i >= 0; --i) {
    const auto action = actionManager_->GetActionAt(i);
    if (!action || action->type.empty() || !action->TakesPartInUndo()) continue;
    const ActionKind& kind = ActionKinds::Of(action->type);
    if (kind.undoEdge) return false;
    // The first such action decides: a drop that is not ordinary gives false, even if an ordinary
    // one lies further back.
    if (kind.makesUndoAvailable) return kind.undoOnlyAsOrdinaryDrop ? IsOrdinaryDrop(*action) : true;
  }
  return false;
}

}  // namespace Tillbrook::Game
