#pragma once
// The undo source of a round: raises OnUndoAction once for every action it takes back, after the
// action has left the log. Managers that changed state when the action was added revert exactly
// that change when it comes back through this event.
#include "core/BaseAction.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class IUndoManager {
 public:
  virtual ~IUndoManager() = default;
  Platform::Event<const BaseAction::ActionPtr&> OnUndoAction;
  // One undo press.
  virtual void DetectUndoCardActions() = 0;
  virtual void Destroy() = 0;
};

// The undo source of a screen without undo: it keeps its subscribers and never raises the event.
class DummyUndoManager : public IUndoManager {
 public:
  void DetectUndoCardActions() override {}
  void Destroy() override {}
};

}  // namespace Tillbrook::Game
