/*
 * Picks the animation for the two effects that end a round and leaves everything else, including a
 * null action, to the base factory.
 */
#include "game/table/endround/RoundEndAnimationFactory.h"

#include "game/animation/DialogAnimations.h"
#include "game/animation/NextFrameAnimation.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

AnimationPtr RoundEndFXAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (action && action->type == FXAction::FINAL_LOSE_ANIMATION) {
    NextFrameAnimation::Effects effects;
    CardList cards;
    // Without data the scene still plays, with no cards and no callback.
    if (const auto* data = action->DataAs<FinalLoseAnimationData>()) {
      effects.onEnd = data->onCompleted;
      cards = data->cards;
    }
    return std::make_shared<NextFrameAnimation>(std::move(cards), std::move(effects), routineManager_);
  }
  if (action && action->type == FXAction::SHOW_DIALOG) {
    // A dialog action without its data falls through to the base factory.
    if (const auto* data = action->DataAs<ShowDialogAnimation::Data>()) return std::make_shared<ShowDialogAnimation>(*data);
  }
  return FXAnimationFactory::CreateAnimationByAction(action);
}

}  // namespace Tillbrook::Game
