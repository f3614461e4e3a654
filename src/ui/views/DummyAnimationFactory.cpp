/*
 * Answers any action, without reading it, with a new animation that completes inside Start.
 */
#include "ui/views/DummyAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

AnimationPtr DummyAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr&) {
  return std::make_shared<DummyAnimation>();
}

}  // namespace Tillbrook::Game
