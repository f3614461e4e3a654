#pragma once
// The card animations of the round's boosters and helpers, asked by the round's card animation
// factory before its own rows: the bought wild card's jump, the booster cards flying into the
// deck, the tornado's sweep and the dice with its extra cards. It answers none for any other
// action.
#include <memory>

#include "core/SceneLockManager.h"
#include "round/boosters/BoosterAnimations.h"
#include "round/boosters/WildCardAnimation.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class CardStorage;
class Layers;

class BoosterAnimationFactory : public IAnimationFactory {
 public:
  BoosterAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers, RoutineHostHandle host,
                          Platform::Handle<SceneLockManager> lock, bool fastWildCard = false,
                          Platform::Handle<Platform::SceneObject> overlay = {});
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  // The round's background dimming the extra cards hold while they come in; none: nothing dims.
  void SetBackgroundFade(AddBoosterExtraCardsToDeckAnimation::BackgroundFade fade) { backgroundFade_ = std::move(fade); }

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  RoutineHostHandle host_;
  Platform::Handle<SceneLockManager> lock_;
  bool fastWildCard_;
  Platform::Handle<Platform::SceneObject> overlay_;  // where the dice's die is drawn
  AddBoosterExtraCardsToDeckAnimation::BackgroundFade backgroundFade_;
};

}  // namespace Tillbrook::Game
