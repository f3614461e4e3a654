#pragma once
// The duel's start of the round: the ordinary start sequence with a countdown ("SHOW_PVP_PREPARE",
// a MAJOR card step, so the player's later card steps wait for it) once the cards are placed; when
// it has played the opponent begins. The duel's own first-time lesson starts without it.
#include <functional>
#include <memory>

#include "round/animation/StartAnimationManager.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

namespace PvpCardActionTypes {
inline constexpr const char* SHOW_PVP_PREPARE = "SHOW_PVP_PREPARE";
}

class PvpStartAnimationManager : public StartAnimationManager {
 public:
  PvpStartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                           std::shared_ptr<MechanicsManager> mechanicsManager, std::shared_ptr<GameSessionModel> gameSessionModel)
      : StartAnimationManager(actionManager, std::move(cardStorage), std::move(mechanicsManager), std::move(gameSessionModel)),
        log_(actionManager) {}
  // Whether the duel's first-time lesson runs now (it opens the duel itself); none: it does not.
  std::function<bool()> isTutorialRunning;

 protected:
  void PrepareGameEventsAfterCardsPlaced() override;

 private:
  ActionManager* log_ = nullptr;
};

// "3", "2", "1", then "Go!" over the table; each step half a second.
class PvPCountDownAnimation : public BaseAnimation {
 public:
  static constexpr float kStepSeconds = 0.5f;
  PvPCountDownAnimation(Platform::Handle<Platform::SceneObject> overlay, RoutineHostHandle routines);
  std::string_view ClassName() const override { return "PvPCountDownAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  Platform::Handle<Platform::SceneObject> _overlay;
  RoutineHostHandle routines_;
  Platform::RoutineHandle _routine;
  Platform::Handle<Platform::SceneObject> shown_;
};

}  // namespace Tillbrook::Game
