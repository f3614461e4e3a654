#pragma once
// The level-start sequence: the fixed series of logged actions that shows a round's table. The
// calls run at once, the animations play one after another in their queues: the HUD shows, the
// field and the deck are dealt in, the open cards turn, the first deck card goes to the open
// deck, and "PREPARING_IS_COMPLETED" marks the end of the start for the card queue's listeners.
// Mechanics, live-ops events, the streak and boosters hook in between these steps as they come.
#include <functional>
#include <memory>

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;

class StartAnimationManager {
 public:
  StartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage);

  // Steps other parts of the round hook into, in the order of the sequence.
  struct Hooks {
    std::function<void()> afterCardsPlaced;  // the mechanics' OnCardsPlaced, events
    std::function<void()> afterCardsOpened;  // events, the mechanics' OnStartAnimationCompleted
    std::function<void()> afterFirstDraw;    // the streak, the mechanics' OnGameStart, boosters
  };
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  void Start();
  void Destroy();

 private:
  ActionManager* actionManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  Hooks hooks_;
};

}  // namespace Tillbrook::Game
