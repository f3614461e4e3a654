#pragma once
// The card queue's factory. Each card action type gets its animation; until a type's own
// art-driven animation is built, it gets a stand-in that plays nothing, completes on the next
// frame and leaves the table as the real one would (cards shown, turned face up or down, the
// deck's top card the only touchable one, the touch lock of the level start, the pattern
// callback). Types without visuals get an animation that completes at once.
#include <memory>
#include <string>

#include "game/animation/IAnimationFactory.h"
#include "game/table/CardAction.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class CardStorage;
class DroppedCardsCounter;
class Layers;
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

  // Makes the deck's top card the only touchable deck card.
  static void SetLastCardToTouchable(CardStorage& storage);
  // Shows the open deck's top card and hides the cards under it.
  static void SettleOpenDeck(CardStorage& storage);
  // Puts every card of the draw deck on the deck's place and every card of the open deck on the
  // open deck's place (field cards keep their own places).
  static void PlaceCards(const CardStorage& storage, const Layers& layers);

 private:
  AnimationPtr DropAndOpen(const std::shared_ptr<CardAction>& action);
  AnimationPtr DropBonus(const std::shared_ptr<CardAction>& action);
  AnimationPtr Draw(const std::shared_ptr<CardAction>& action);
  AnimationPtr AddToDeck(const std::shared_ptr<CardAction>& action);
  AnimationPtr PrepareLocation(const std::shared_ptr<CardAction>& action);
  AnimationPtr PrepareOpened(const std::shared_ptr<CardAction>& action);
  AnimationPtr AppearPattern(const std::shared_ptr<CardAction>& action);
  AnimationPtr DisappearPattern(const std::shared_ptr<CardAction>& action);
  AnimationPtr Shake(const std::shared_ptr<CardAction>& action);

  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<DroppedCardsCounter> droppedCardsCounter_;
  RoutineHostHandle routineManager_;
  Platform::Handle<SceneLockManager> sceneLockManager_;
};

}  // namespace Tillbrook::Game
