#pragma once
// The level-start sequence: the fixed series of logged actions that shows a round's table. The
// calls run at once, the animations play one after another in their queues: the HUD shows, the
// field and the deck are dealt in, the open cards turn, the first deck card goes to the open
// deck, and "PREPARING_IS_COMPLETED" marks the end of the start for the card queue's listeners.
// The mechanics, the live-ops events, the streak and the boosters hook in at fixed points.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameSessionModel;
class MechanicsManager;

// The in-level part of a live-ops event that shows something during the level start.
class IGameEventStartAnimation {
 public:
  virtual ~IGameEventStartAnimation() = default;
  virtual void ShowAnimationAfterCardsPlaced() = 0;
  virtual void ShowAnimationAfterCardsOpened() = 0;
};

// What the sequence asks of the round's other parts; each may be missing.
struct StartSequenceServices {
  // The coin counter's run-down from the level's price: only for players in the start-up
  // summary's "free_pause_games" cohort 2 or more (the screen knows the cohort).
  bool showPaidCoinsRunDown = false;
  std::function<void(int32_t)> setHudCoins;  // sets the HUD's coin counter at once
  std::function<int32_t()> playerCoins;      // the player's coins now
  std::function<void()> refreshCoinViews;    // the ledger refreshes its coin views
  // The streak: its start step, when the streak is active.
  std::function<bool()> streakIsActive;
  std::function<void()> prepareStreak;
  // The boosters chosen for the level.
  std::function<void()> executeBoostersLevelStart;
};

class StartAnimationManager {
 public:
  StartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                        std::shared_ptr<MechanicsManager> mechanicsManager = nullptr,
                        std::shared_ptr<GameSessionModel> gameSessionModel = nullptr, StartSequenceServices services = {});
  virtual ~StartAnimationManager() = default;

  void SetServices(StartSequenceServices services) { services_ = std::move(services); }
  // Replaces the event parts (in the order given); the screen calls it once its mechanics exist.
  void CollectAnimations(std::vector<std::shared_ptr<IGameEventStartAnimation>> animations) {
    gameEventStartAnimations_ = std::move(animations);
  }

  void Start();
  void PrepareMechanicsAfterCardsPlaced();
  void PrepareMechanicsAfterStartAnimationComplete();
  void RunMechanicsOnGameStart();
  void Destroy();

 protected:
  virtual void PrepareGameEventsAfterCardsPlaced();
  void PrepareGameEventsAfterCardsOpened();

 private:
  void UpdateCoinsCounter();

  ActionManager* actionManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<MechanicsManager> mechanicsManager_;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  StartSequenceServices services_;
  std::vector<std::shared_ptr<IGameEventStartAnimation>> gameEventStartAnimations_;
};

}  // namespace Tillbrook::Game
