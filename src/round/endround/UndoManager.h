#pragma once
// Undo over the round's log: one step walks the log back from its end, drops the actions that
// cannot be undone, puts the cards of an undone card action back where they were, raises
// OnUndoAction for it, and goes on while the undone action needs the one before it undone. It
// never goes behind the level's set-up actions, a wild card taken or a start booster.
//
// While a step runs the queue holds what the undo's listeners post (their -1 game events, coin
// view requests); it handles them when the step is over, after the actions the step walked over.
// Those actions are the undo's own: a later step drops them from the log without undoing them.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/BaseAction.h"
#include "game/table/IUndoManager.h"
#include "round/endround/UndoRules.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;

class UndoManager : public IUndoManager {
 public:
  UndoManager(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager);
  ~UndoManager() override;

  void DetectUndoCardActions() override;
  void Destroy() override;

  const UndoRules& rules() const { return *rules_; }

  // Card places of an undone action.
  void UpdateModels(const BaseAction& action);

 private:
  void TryFindAction();
  bool IsLoggedByUndo(int64_t actionId) const;

  std::shared_ptr<CardStorage> cardStorage_;
  ActionManager* actionManager_;
  std::unique_ptr<UndoRules> rules_;
  // Id ranges [first, end) of the actions logged while a step ran.
  std::vector<std::pair<int64_t, int64_t>> loggedByUndo_;
  int32_t depth_ = 0;
};

}  // namespace Tillbrook::Game
