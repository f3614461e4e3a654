#pragma once
// The duel's start of the round: the ordinary start sequence with a countdown ("SHOW_PVP_PREPARE",
// a MAJOR card step, so the player's later card steps wait for it) once the cards are placed; when
// it has played the opponent begins. The duel's own first-time lesson starts without it.
//
// The duel's card steps are quicker than the regular round's: a bought wild card and cards added
// to the deck fly their fast way, and a draw taken back rewinds twice as fast.
#include <functional>
#include <memory>

#include "round/animation/DeckAnimations.h"
#include "round/animation/StartAnimationManager.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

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

// The draw of a duel: its undo rewinds the clip at twice the regular speed.
class PvpMoveFromDeckToOpenDeckAnimation : public MoveFromDeckToOpenDeckAnimation {
 public:
  static constexpr float kUndoSpeed = -2.0f;
  using MoveFromDeckToOpenDeckAnimation::MoveFromDeckToOpenDeckAnimation;
  std::string_view ClassName() const override { return "PvpMoveFromDeckToOpenDeckAnimation"; }
  float UndoSpeed() const override { return kUndoSpeed; }
};

// The duel's card steps in front of the round's factory, which makes every other one. With the
// round's instant stand-ins (no real animations) the round's factory answers them all.
class PvpCardAnimationFactory : public IAnimationFactory {
 public:
  PvpCardAnimationFactory(std::shared_ptr<IAnimationFactory> base, std::shared_ptr<CardStorage> cardStorage,
                          std::shared_ptr<Layers> layers, RoutineHostHandle routines);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  std::shared_ptr<IAnimationFactory> base_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  RoutineHostHandle routines_;
};

}  // namespace Tillbrook::Game
