#pragma once
// The first job of the end of a regular round: noticing it. A finishing card action that leaves
// the field and the waiting patterns empty locks touches and starts the wait for the card and
// streak animations that finish the round; a detonating bomb ends the round at once. Which kinds
// finish the round and which the wait is for, each kind's descriptor says (core/ActionKind.h).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/BaseAction.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CardsAnimationManager;
class SceneLockManager;
class StreakAnimationManager;

class RoundEndDetector {
 public:
  struct Hooks {
    // The round has already ended (won, left or blown up): a later win is not noticed.
    std::function<bool()> roundEnded;
    // An animation of either queue completed while the win waits (the end manager's
    // OnLastCardWasDropped, which asks EndingAnimationsOver).
    std::function<void()> onAnimationCompleted;
    // A bomb detonated.
    std::function<void()> onBomb;
  };

  RoundEndDetector(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                   std::shared_ptr<StreakAnimationManager> streakAnimationManager, ActionManager* actionManager,
                   Platform::Handle<SceneLockManager> sceneLock, Hooks hooks);
  ~RoundEndDetector();
  RoundEndDetector(const RoundEndDetector&) = delete;
  RoundEndDetector& operator=(const RoundEndDetector&) = delete;

  // Listens to the card actions of the round's log.
  void Init();
  void OnAddedAction(const BaseAction::ActionPtr& action);
  // The places FIELD and NEXT_PATTERNS hold no card.
  bool IsGameFinished() const;
  // While the win waits: true once no finishing animation plays or waits any more (the wait is
  // over then); false while one does, and false when the field has cards again (an undo came
  // first: the wait is given up and the touches locked for it are free again).
  bool EndingAnimationsOver();
  bool Waiting() const { return waiting_; }

  static bool IsFinishingAction(std::string_view type);
  static bool IsEndingAction(std::string_view type);
  // Any of the actions is of a kind the win waits for.
  static bool HasAction(const std::vector<BaseAction::ActionPtr>& actions);

  void Destroy();

 private:
  void StartWaiting();
  void StopWaiting();

  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager_;
  std::shared_ptr<StreakAnimationManager> streakAnimationManager_;
  ActionManager* actionManager_;
  Platform::Handle<SceneLockManager> sceneLock_;
  Hooks hooks_;
  uint64_t listener_ = 0;
  Platform::HandlerId cardQueueHandler_ = 0;
  Platform::HandlerId streakQueueHandler_ = 0;
  bool waiting_ = false;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
