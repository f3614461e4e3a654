#pragma once
// Goals counted over the game events a round posts (liveops/GameEventAction.h): collect 20 hearts,
// win 3 levels in a row. A tracker listens to the main action queue while it tracks and stops by
// itself once its goal is reached; the owner (a mission slot of an event) keeps its progress and
// reads it back. GameEventManager holds the trackers by slot, keeps their registrations on the
// queue across screens (Resubscribe) and turns the undo of a card drop into negative game events,
// so that every tracker counts back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/ActionManager.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class IUndoManager;

class GameEventTrackerBase {
 public:
  explicit GameEventTrackerBase(std::function<ActionManager*()> queue) : queue_(std::move(queue)) {}
  virtual ~GameEventTrackerBase();
  GameEventTrackerBase(const GameEventTrackerBase&) = delete;
  GameEventTrackerBase& operator=(const GameEventTrackerBase&) = delete;

  // Raised once the goal is reached (then the tracker stops tracking).
  Platform::Event<> CompletedEvent;
  Platform::Event<int32_t> ProgressChangedEvent;

  // The goal and the progress so far; a progress at the target completes at once.
  virtual void InitTracker(const std::string& filter, int32_t targetAmount, int32_t currentAmount, bool completeProcessed);
  virtual void OnGameEvent(const GameEventAction& action) = 0;

  // One registration on the main queue per call; StopTracking takes it (harmless without one).
  void StartTracking();
  void StopTracking();
  bool IsTracking() const { return listener_ != 0; }

  int32_t CurrentAmount() const { return currentAmount_; }
  void SetCurrentAmount(int32_t amount);
  void Increment(int32_t amount) { SetCurrentAmount(currentAmount_ + amount); }
  void ResetProgress();

  int32_t targetAmount = 0;
  std::string filter;
  // The owner's own mark that it handled the completion; the tracker never reads it.
  bool completeProcessed = false;

 private:
  void CheckCompletion();

  std::function<ActionManager*()> queue_;
  ActionManager* trackedOn_ = nullptr;
  ListenerId listener_ = 0;
  int32_t currentAmount_ = 0;
};

// Every event of its types, whatever the filter.
class GameEventTrackerSimple : public GameEventTrackerBase {
 public:
  GameEventTrackerSimple(std::function<ActionManager*()> queue, std::set<GameEventType> actions)
      : GameEventTrackerBase(std::move(queue)), actions_(std::move(actions)) {}
  void OnGameEvent(const GameEventAction& action) override;

 private:
  std::set<GameEventType> actions_;
};

// Events of one type whose filter is exactly the tracker's (case counts).
class GameEventTrackerWithFilter : public GameEventTrackerBase {
 public:
  GameEventTrackerWithFilter(std::function<ActionManager*()> queue, GameEventType type)
      : GameEventTrackerBase(std::move(queue)), type_(type) {}
  void OnGameEvent(const GameEventAction& action) override;

 private:
  GameEventType type_;
};

class GameEventTrackerCollectCardOfRank : public GameEventTrackerWithFilter {
 public:
  explicit GameEventTrackerCollectCardOfRank(std::function<ActionManager*()> queue)
      : GameEventTrackerWithFilter(std::move(queue), GameEventType::CollectCardOfRank) {}
};
class GameEventTrackerCollectCardOfColor : public GameEventTrackerWithFilter {
 public:
  explicit GameEventTrackerCollectCardOfColor(std::function<ActionManager*()> queue)
      : GameEventTrackerWithFilter(std::move(queue), GameEventType::CollectCardOfColor) {}
};
class GameEventTrackerCollectCardOfSuit : public GameEventTrackerWithFilter {
 public:
  explicit GameEventTrackerCollectCardOfSuit(std::function<ActionManager*()> queue)
      : GameEventTrackerWithFilter(std::move(queue), GameEventType::CollectCardOfSuit) {}
};

// A streak goal of the target's size: done on its completion, back to 0 when that is undone.
class GameEventTrackerCollectStreakWithSize : public GameEventTrackerBase {
 public:
  using GameEventTrackerBase::GameEventTrackerBase;
  void OnGameEvent(const GameEventAction& action) override;
};

// Wins in a row: a loss (amount 0) starts again.
class GameEventTrackerWinStreak : public GameEventTrackerBase {
 public:
  using GameEventTrackerBase::GameEventTrackerBase;
  void OnGameEvent(const GameEventAction& action) override;
};

class GameEventManager {
 public:
  using TrackerMaker = std::function<std::unique_ptr<GameEventTrackerBase>()>;

  // `queue`: the main action queue, asked when a tracker starts.
  explicit GameEventManager(std::function<ActionManager*()> queue);
  ~GameEventManager();
  GameEventManager(const GameEventManager&) = delete;
  GameEventManager& operator=(const GameEventManager&) = delete;

  // The undo source of the screen that comes (the round's; none keeps the last one).
  void InjectDependencies(const std::shared_ptr<IUndoManager>& undoManager);
  // The undo handler moves to the current undo source, and every slotted tracker has exactly one
  // registration on the queue.
  void Resubscribe();

  // Whether a tracker can be made for the type (the currency of the squirrel market and the masks
  // have none).
  bool CanTrack(GameEventType type) const { return trackersFactory_.count(type) != 0; }
  // A new idle tracker in the slot, replacing the slot's one; none (logged) for a type without a
  // tracker, and then the slot keeps what it had.
  GameEventTrackerBase* CreateTracker(GameEventType eventType, int32_t slot);
  bool TryDestroyTracker(int32_t slot);
  GameEventTrackerBase* Tracker(int32_t slot) const;

 private:
  void OnUndoAction(const BaseAction::ActionPtr& action);

  std::function<ActionManager*()> queue_;
  std::map<GameEventType, TrackerMaker> trackersFactory_;
  std::map<int32_t, std::unique_ptr<GameEventTrackerBase>> trackersBySlot_;
  std::weak_ptr<IUndoManager> undoManager_;
  Platform::Subscription undo_;
};

}  // namespace Tillbrook::Game
