#pragma once
// The round's effects factory with the end of the round's steps: the win and lose finales and the
// dialog step. Every other effect goes to the round's effects factory.
#include <functional>
#include <memory>

#include "round/animation/RoundAnimationFactories.h"
#include "round/endround/FinalAnimations.h"

namespace Tillbrook::Game {

class MechanicsManager;

class RoundEndFXAnimationFactory : public FXAnimationFactory {
 public:
  // What the finales are built with.
  struct Finales {
    FinaleServices services;
    std::shared_ptr<MechanicsManager> mechanicsManager;  // the views that leave on a win, lose on a loss
    std::shared_ptr<CardStorage> cardStorage;
    // The HUD's own effects, asked first; none: the effect is the round's.
    std::function<AnimationPtr(const BaseAction::ActionPtr&)> hudEffects;
  };
  explicit RoundEndFXAnimationFactory(RoutineHostHandle routineManager, Finales finales = {})
      : FXAnimationFactory(std::move(routineManager)), finales_(std::move(finales)) {}
  void Destroy() override;
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;

 private:
  std::vector<Platform::Handle<BaseMechanicsView>> Views() const;
  Finales finales_;
};

}  // namespace Tillbrook::Game
