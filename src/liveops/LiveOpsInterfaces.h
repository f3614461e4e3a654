#pragma once
// What a round asks of the running live-ops events: their in-level parts and the capabilities
// those parts offer. Events implement these; the round attaches and detaches them.
#include <cstdint>
#include <memory>
#include <string>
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

// One row of a duel's result: what a duel paid of one currency (coins, stars or an event's own),
// from which value the result dialog counts it and whether it flies to the HUD.
struct PvpResultRow {
  LiveOpsEventType eventType = LiveOpsEventType::None;  // None for the duel's coins and stars
  bool isStars = false;
  int32_t amount = 0;
  int32_t startValue = 0;
  bool flyToHud = false;
};

// A running event that pays its own currency for duels.
class IHasPvpSupport {
 public:
  virtual ~IHasPvpSupport() = default;
  virtual LiveOpsEventType PvpEventType() const = 0;
  // The name of the main HUD's element that shows the event's currency, and of its flying view.
  virtual std::string PvpValueItem() const = 0;
  virtual std::string FlyingCurrency() const = 0;
  // The event's reward for a duel of `stars`.
  virtual int32_t GetRewardAmount(int32_t stars) = 0;
  // Adds the event's row to a duel's result rows.
  virtual void AddPvpMatchResult(std::vector<PvpResultRow>& rows, int32_t stars) = 0;
};

class IHasSpecialLevelBackground {
 public:
  virtual ~IHasSpecialLevelBackground() = default;
  virtual int32_t GetLevelBackgroundId(const GameSessionModel& gameSessionModel) const = 0;
};

}  // namespace Tillbrook::Game
