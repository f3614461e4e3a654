#pragma once
// The card queue's factory: every card action type gets its animation, by the round's animation
// mode (CardAnimationConfigs):
//  - real: the clip- and tween-driven card moves (CardMoveAnimations.h, DeckAnimations.h,
//    DealAnimations.h, ShakeAnimations.h, FieldAnimations.h);
//  - instant: stand-ins that play nothing, complete on the next frame and leave the table as the
//    real ones do (cards shown, turned face up or down, the deck's top card the only touchable one,
//    the touch lock of the level start, the pattern callback).
// Both are registered per type from the file that owns the type's animation (CardSteps.h). A type
// whose real animation belongs to a later part of the game (a mechanic's or a booster's own flight)
// gets the stand-in in both modes, and a type without visuals, or outside the table, an animation
// that completes at once (DummyAnimation).
//
// Mechanic visuals that the mechanics build themselves (the door's key) are answered by the factory
// in front of this one (MechanicsAwareCardAnimationFactory); here they complete at once.
//
// A screen may derive a factory that answers some types itself and passes the rest on.
#include <functional>
#include <memory>
#include <string>

#include "game/table/CardAction.h"
#include "game/table/LevelRecords.h"
#include "round/animation/BonusCardAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/OpenRewardCardOnFieldAnimation.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

struct CardStepParts;
class CardStorage;
class DroppedCardsCounter;
class Layers;
class LevelModel;
class SceneLockManager;
class UnlockedCardManager;

class CardAnimationFactory : public IAnimationFactory {
 public:
  CardAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                       std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                       std::shared_ptr<DroppedCardsCounter> droppedCardsCounter, RoutineHostHandle routineManager,
                       Platform::Handle<SceneLockManager> sceneLockManager);

  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

  // The screen camera the drop's jump is measured on; the main camera when none.
  // The boosters' and helpers' card animations (booster cards into the deck, the tornado, the dice,
  // the bought wild card); it answers none for every other action.
  void SetBoosterAnimationFactory(std::shared_ptr<IAnimationFactory> factory) { boosterAnimationFactory_ = std::move(factory); }
  void SetCamera(Platform::Camera* camera) { camera_ = camera; }
  // The table's taps and touches: a bonus card's drop holds the taps while it gives its cards and
  // hears every touch to hurry. Without them it gives its cards at its own pace.
  void SetRoundTaps(RoundTaps taps) { roundTaps_ = std::move(taps); }
  // The level whose start records the deal-in reads.
  void SetLevelModel(std::shared_ptr<const LevelModel> level) { levelModel_ = std::move(level); }

  // Where the cards of a streak reward leave the streak meter, asked when the reward plays, by the
  // reward's kind (the action's data; additional cards when it carries none). Without it, or when it
  // answers no template, the cards leave from the spawn point of cards added to the deck.
  using StreakRewardOrigin = std::function<TakeRewardedCardsAnimation::Origin(GameRewardTypes)>;
  void SetStreakRewardOrigin(StreakRewardOrigin origin) { streakRewardOrigin_ = std::move(origin); }
  // The HUD's coin counter a found prize flies to, asked for when it flies; without it the prize
  // does not fly.
  void SetRewardFlightCounter(OpenRewardCardOnFieldAnimation::CounterSource counter) {
    rewardFlightCounter_ = std::move(counter);
  }

  // Makes the deck's top card the only touchable deck card.
  static void SetLastCardToTouchable(CardStorage& storage);
  // Shows the open deck's top card and hides the cards under it.
  static void SettleOpenDeck(CardStorage& storage);
  // Puts every card of the draw deck on the deck's place and every card of the open deck on the
  // open deck's place (field cards keep their own places).
  static void PlaceCards(const CardStorage& storage, const Layers& layers);

 private:
  // The stand-in registered for the type (InstantCardSteps), or one that completes at once.
  AnimationPtr CreateInstant(const std::shared_ptr<CardAction>& action);
  // The real animation: the step registered for the type (CardSteps), or none where the type has
  // no real one (the stand-in then plays).
  AnimationPtr CreateReal(const std::shared_ptr<CardAction>& action);
  CardStepParts StepParts() const;

  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<DroppedCardsCounter> droppedCardsCounter_;
  RoutineHostHandle routineManager_;
  Platform::Handle<SceneLockManager> sceneLockManager_;
  std::shared_ptr<IAnimationFactory> boosterAnimationFactory_;
  Platform::Camera* camera_ = nullptr;
  std::shared_ptr<const LevelModel> levelModel_;
  StreakRewardOrigin streakRewardOrigin_;
  OpenRewardCardOnFieldAnimation::CounterSource rewardFlightCounter_;
  RoundTaps roundTaps_;
};

}  // namespace Tillbrook::Game
