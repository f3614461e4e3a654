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
                  std::shared_ptr<UnlockedCardManager> unlockedCardManager, std::shared_ptr<OpenDeckManager> openDeckManager,
                  ActionManager* actionManager);
  virtual bool IsButtonDisabled() const;
  virtual void OnAddedAction(const BaseAction::ActionPtr& action);
  // True when the tap reached the end of the round.
  virtual bool OnClick();
  // Leaves without event or sound.
  void LeaveGame();
  virtual void Destroy();

  bool IsVisible() const { return visible_; }
  bool IsInteractable() const { return visible_; }
  bool IsInitialized() const { return initialized_; }

 protected:
  void SetVisible(bool visible);
  const std::shared_ptr<RadevoEndGameManager>& endGameManager() const { return endGameManager_; }
  const std::shared_ptr<CardStorage>& cardStorage() const { return cardStorage_; }
  const std::shared_ptr<UnlockedCardManager>& unlockedCardManager() const { return unlockedCardManager_; }

 private:
  std::shared_ptr<RadevoEndGameManager> endGameManager_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  ActionManager* actionManager_ = nullptr;
  uint64_t cardListener_ = 0;
  uint64_t fxListener_ = 0;
  bool visible_ = false;
  bool initialized_ = false;
};

}  // namespace Tillbrook::Game
