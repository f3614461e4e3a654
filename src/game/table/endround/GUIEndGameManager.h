#pragma once
// The rules of the HUD's end-round button: it shows once the last deck card has been turned and
// hides when cards come back into the deck or the field is cleared; a tap reports "tapEndGame"
// and asks the end of the round to leave. With the level's hideEndGameButton it stays inert. The
// button's view binds to this.
#include <cstdint>
#include <memory>

#include "core/BaseAction.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameSessionModel;
class IUndoManager;
class OpenDeckManager;
class RadevoEndGameManager;
class UnlockedCardManager;

class GUIEndGameManager {
 public:
  GUIEndGameManager();
  virtual ~GUIEndGameManager();
  GUIEndGameManager(const GUIEndGameManager&) = delete;
  GUIEndGameManager& operator=(const GUIEndGameManager&) = delete;

  // Raised with true to show the button (interactable), false to hide it.
  Platform::Event<bool> OnVisibilityChanged;

  void InjectInto(std::shared_ptr<RadevoEndGameManager> endGameManager, std::shared_ptr<IUndoManager> undoManager,
                  std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<GameSessionModel> gameSessionModel,
                  std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                  std::shared_ptr<OpenDeckManager> openDeckManager, ActionManager* actionManager);
  virtual bool IsButtonDisabled() const;
  virtual void OnAddedAction(const BaseAction::ActionPtr& action);
  // True when the tap reached the end of the round.
  virtual bool OnClick();
  // Leaves without event or sound.
  void LeaveGame();
  virtual void Destroy();

  bool IsVisible() const { return _visible; }
  bool IsInteractable() const { return _visible; }
  bool IsInitialized() const { return _initialized; }

 private:
  void SetVisible(bool visible);

  std::shared_ptr<RadevoEndGameManager> _endGameManager;
  std::shared_ptr<IUndoManager> _undoManager;
  std::shared_ptr<CardStorage> _cardStorage;
  std::shared_ptr<UnlockedCardManager> _unlockedCardManager;
  std::shared_ptr<GameSessionModel> _gameSessionModel;
  std::shared_ptr<OpenDeckManager> _openDeckManager;
  ActionManager* _actionManager = nullptr;
  uint64_t _cardListener = 0;
  uint64_t _fxListener = 0;
  bool _visible = false;
  bool _initialized = false;
};

}  // namespace Tillbrook::Game
