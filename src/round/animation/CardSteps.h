#pragma once
// The card queue's real animations, one step per card action type, registered from the file that
// owns the type's animation: the card factory (CardAnimationFactory) plays the step of an action's
// type in the real animation mode, and the instant stand-in where no step is registered or the step
// answers none. A mechanic or an event adds its card animations without editing the factory.
//
//   AnimationPtr Pull(const CardStepParts& parts, const std::shared_ptr<CardAction>& action);
//   const CardSteps::Registration kPull(MyActionTypes::PULL_CARD, Pull);
#include <functional>
#include <memory>

#include "core/TypeTable.h"
#include "round/animation/BonusCardAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class BaseAnimation;
class CardAction;
class CardStorage;
class DroppedCardsCounter;
class Layers;
class LevelModel;
class SceneLockManager;
class UnlockedCardManager;

// What the card factory gives its steps: the round's table, its layers and its touch state.
struct CardStepParts {
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<Layers> layers;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager;
  std::shared_ptr<DroppedCardsCounter> droppedCardsCounter;
  RoutineHostHandle routines;
  Platform::Handle<SceneLockManager> sceneLock;
  Platform::Camera* camera = nullptr;
  std::shared_ptr<const LevelModel> levelModel;
  RoundTaps roundTaps;
  // Where a streak reward's cards leave from (by the reward's kind); none: the deck's spawn point.
  std::function<TakeRewardedCardsAnimation::Origin(GameRewardTypes)> streakRewardOrigin;
  // The length of the current run of drops (the drop's jump grows with it).
  int32_t ChainLength() const;
};

// The step of one card action; none: the instant stand-in plays.
using CardStep =
    std::function<std::shared_ptr<BaseAnimation>(const CardStepParts& parts, const std::shared_ptr<CardAction>& action)>;
struct CardStepTag;
using CardSteps = TypeTable<CardStep, CardStepTag>;

}  // namespace Tillbrook::Game
