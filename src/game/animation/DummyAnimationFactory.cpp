/*
 * Answers every action, null included, with a new DummyAnimation, without reading the action.
 */
#include "game/animation/DummyAnimation.h"
#include "game/animation/IAnimationFactory.h"

namespace Tillbrook::Game {

AnimationPtr DummyAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr&) {
  return std::make_shared<DummyAnimation>();
}

}  // namespace Tillbrook::Game
