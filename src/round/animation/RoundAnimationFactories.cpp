/*
 * Turns an action into the animation that plays it, chosen by the action's type string. The
 * effects factory tries its own types first and then the shared registry, FXAnimationCreators; the
 * overlay factory does the same with a single type of its own. An action neither of them answers
 * becomes a DummyAnimation, so the fallback is an object and not null. Payloads come as pointers,
 * and a null one is replaced by a default value.
 */
#include "round/animation/RoundAnimationFactories.h"

#include <cstring>

#include "round/animation/CardFeatures.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

AnimationPtr FXAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // An overlay step (or any other kind) handed to the effects table is none of its own.
  if (!action || !dynamic_cast<const FXAction*>(action.get())) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (type == FXAction::TIME_INTERVAL) {
    // A null payload makes a wait of 0 seconds instead of being dereferenced.
    const float* seconds = action->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, routineManager_);
  }
  if (type == FXAction::TIME_INTERVAL_CALLBACK) {
    const auto* data = action->DataAs<TimeIntervalCallbackAnimation::Data>();
    return std::make_shared<TimeIntervalCallbackAnimation>(data ? *data : TimeIntervalCallbackAnimation::Data{}, routineManager_);
  }
  if (type == FXAction::SHOW_DIALOG) {
    const auto* data = action->DataAs<ShowDialogAnimation::Data>();
    return std::make_shared<ShowDialogAnimation>(data ? *data : ShowDialogAnimation::Data{});
  }
  if (type == FXAction::SHOW_UI) {
    const auto* data = action->DataAs<ShowUiAnimationData>();
    return std::make_shared<ShowUiAnimation>(data ? *data : ShowUiAnimationData{}, nullptr, nullptr, routineManager_);
  }
  if (type == FXAction::HIDE_COINS_FROM_CARD) {
    // The payload is itself a pointer, so this is a pointer to a CardPtr: only the outer one is
    // tested here, and a null card inside it is handed on as it is.
    const auto* card = action->DataAs<CardPtr>();
    return std::make_shared<HideCoinsFromCardAnimation>(card ? *card : nullptr);
  }
  if (type == FXAction::WAIT_FOR_UI) return std::make_shared<WaitForUI>(uiHideManager_, nullptr, nullptr, routineManager_);
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test: the rest of the type may differ from one wait to another.
  if (type.rfind(WaitForAResult::kTypePrefix, 0) == 0) {
    const auto* data = action->DataAs<WaitForAResult::Data>();
    return std::make_shared<WaitForAResult>(data ? *data : WaitForAResult::Data{}, routineManager_);
  }
  // The effects of features above the round (the market's "SHOW_MARKET").
  if (auto registered = FXAnimationCreators::Create(action)) return registered;
  return std::make_shared<DummyAnimation>();
}

// The dialog type is the same string in both factories, so the cast to OverlayAction, not the
// string, decides which actions are answered here.
AnimationPtr OverlayAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (!action || !dynamic_cast<const OverlayAction*>(action.get())) return std::make_shared<DummyAnimation>();
  if (action->type == FXAction::SHOW_DIALOG) {
    const auto* data = action->DataAs<ShowDialogAnimation::Data>();
    return std::make_shared<ShowDialogAnimation>(data ? *data : ShowDialogAnimation::Data{});
  }
  // The overlay effects of features above the round (the XP gain's pop-up).
  if (auto registered = FXAnimationCreators::Create(action)) return registered;
  return std::make_shared<DummyAnimation>();
}

}  // namespace Tillbrook::Game
