#pragma once
// The card queue's animations, one step per card action type, registered from the file that owns
// the type's animation: the card factory (CardAnimationFactory) plays the step of an action's type in
// the real animation mode (CardSteps), and its instant stand-in (InstantCardSteps) where no real
// step is registered, where the real step answers none, and in the instant mode. A mechanic or an
// event adds its card animations without editing the factory.
//
//   AnimationPtr Pull(const CardStepParts& parts, const std::shared_ptr<CardAction>& action);
//   AnimationPtr PullAtOnce(const CardStepParts& parts, const std::shared_ptr<CardAction>& action);
//   const CardSteps::Registration kPull(MyActionTypes::PULL_CARD, Pull);
//   const InstantCardSteps::Registration kPullAtOnce(MyActionTypes::PULL_CARD, PullAtOnce);
#include <functional>
#include <memory>

#include "core/TypeTable.h"
#include "game/table/LevelRecords.h"
#include "round/animation/BonusCardAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/OpenRewardCardOnFieldAnimation.h"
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
  // The HUD's coin counter a found prize flies to; none: the prize does not fly.
  OpenRewardCardOnFieldAnimation::CounterSource rewardFlightCounter;
  // The length of the current run of drops (the drop's jump grows with it).
  int32_t ChainLength() const;
};

// The step of one card action; none from a real step: the instant stand-in plays; none from a
// stand-in: the action completes at once.
using CardStep =
    std::function<std::shared_ptr<BaseAnimation>(const CardStepParts& parts, const std::shared_ptr<CardAction>& action)>;
struct CardStepTag;
using CardSteps = TypeTable<CardStep, CardStepTag>;
// The stand-ins: they play nothing, complete on the next frame and leave the table as the real
// steps do.
struct InstantCardStepTag;
using InstantCardSteps = TypeTable<CardStep, InstantCardStepTag>;

}  // namespace Tillbrook::Game
