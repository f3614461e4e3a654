#pragma once
// The round's effects factory with the end of the round's steps: the lose scene (its callback runs
// when it ends, on the next frame until the scene has its art) and the dialog step. Every other
// effect goes to the round's effects factory.
#include "game/animation/RoundAnimationFactories.h"

namespace Tillbrook::Game {

class RoundEndFXAnimationFactory : public FXAnimationFactory {
 public:
  using FXAnimationFactory::FXAnimationFactory;
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
};

}  // namespace Tillbrook::Game
