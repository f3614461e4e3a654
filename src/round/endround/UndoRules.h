#pragma once
// Which actions of the round's log undo can take back, which undo drags the action before it
// along, behind which actions undo never goes, and which card actions make the undo button
// available. Each action kind declares its own class in its descriptor (core/ActionKind.h); these
// rules read the descriptors and add what depends on the logged action itself.
#include <string>
#include <string_view>

#include "core/BaseAction.h"

namespace Tillbrook::Game {

class ActionManager;

class UndoRules {
 public:
  // `actionManager`: the round's log (the main action queue).
  explicit UndoRules(ActionManager* actionManager) : actionManager_(actionManager) {}

  // The log has actions, its last card action exists and is not an edge action.
  bool HasAction() const;
  // False for the types that are only dropped from the log, for a drop that is not an ordinary
  // one and for an action of a class that takes no part in undo; true otherwise (an action without
  // type included).
  bool AvailableForUndo(const BaseAction& action) const;
  // True for every game event and for the types whose undo needs the action before them undone.
  bool NeedUndoPreviousAction(const BaseAction& action) const;
  // Walks the log back, past the actions of classes that take no part in undo: false at the first
  // edge action, true at the first card action that makes the button available (only an ordinary
  // one, for a kind that counts only as an ordinary drop).
  bool HasCardActionAvailableForUndo() const;

  static bool IsEdgeAction(std::string_view type);
  static bool IsNeverUndone(std::string_view type);
  static bool IsUndoWithPrevious(std::string_view type);
  static bool MakesUndoAvailable(std::string_view type);

  void Destroy() { actionManager_ = nullptr; }

 private:
  ActionManager* actionManager_;
};

}  // namespace Tillbrook::Game
