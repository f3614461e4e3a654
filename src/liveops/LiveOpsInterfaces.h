#pragma once
// What a round asks of the running live-ops events: their in-level parts and the capabilities
// those parts offer. Events implement these; the round attaches and detaches them.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/mechanics/BaseMechanicsModel.h"
#include "liveops/LiveopsEventManager.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class IUndoManager;
class MechanicsManager;
class CardsAnimationManager;

// The round's collaborators handed to an event's in-level part.
struct LiveOpsRoundContext {
  ActionManager* actionManager = nullptr;
  std::shared_ptr<IUndoManager> undoManager;
  std::shared_ptr<GameSessionModel> gameSessionModel;
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager;
  std::shared_ptr<GameBalanceManager> gameBalanceManager;
  int32_t collectedPoints = 0;
};

// The in-level part of an event.
class LiveOpsGameManager {
 public:
  virtual ~LiveOpsGameManager() = default;
  virtual void Init(const LiveOpsRoundContext& context) = 0;
  virtual bool IsAvailable() const = 0;
  virtual bool Is3DObjectActive() const { return false; }
  virtual void Destroy() = 0;
};

// An event manager that has an in-level part.
class IHasGameManager {
 public:
  virtual ~IHasGameManager() = default;
  virtual std::shared_ptr<LiveOpsGameManager> CreateGameManager() = 0;
  virtual std::shared_ptr<LiveOpsGameManager> GameManager() const = 0;
  virtual void DestroyGameManager() = 0;
};

// How an event places its items on cards (liveops/EventItems.h).
class BaseGameItemsManager;

class IHasItemsOnCards {
 public:
  virtual ~IHasItemsOnCards() = default;
  virtual bool IsAvailable() const = 0;
  virtual std::shared_ptr<BaseGameItemsManager> ItemsManager() const = 0;
};

class IHasMechanics {
 public:
  virtual ~IHasMechanics() = default;
  virtual bool IsMechanicAvailable() const = 0;
  virtual std::shared_ptr<BaseMechanicsModel> CreateMechanics(MechanicsManager* mechanicsManager) = 0;
};

class IHasLevelStartHandler {
 public:
  virtual ~IHasLevelStartHandler() = default;
  virtual void OnLevelStart() = 0;
};

// A running event manager that hears once that a round has really ended.
class IHasEndGameHandler {
 public:
  virtual ~IHasEndGameHandler() = default;
  virtual void OnEndGame(GameSessionModel& gameSessionModel) = 0;
};

class IHasSpecialLevelBackground {
 public:
  virtual ~IHasSpecialLevelBackground() = default;
  virtual int32_t GetLevelBackgroundId(const GameSessionModel& gameSessionModel) const = 0;
};

}  // namespace Tillbrook::Game
