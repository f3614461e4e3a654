#pragma once
// The round's animation queues, one per action class. The card queue also feeds the drop chain,
// cuts crossing card animations short by the stop rules and owns the round's pile keepers
// (CardPileKeepers.h): it hands them the card storage and the layout when it is made and
// destroys them, with the draw-order keeper, when it is destroyed.
#include <memory>

#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "round/animation/BaseAnimationManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

class CardStorage;
class DroppedCardsCounter;
class Layers;

class CardsAnimationManager : public BaseAnimationManager<CardAction> {
 public:
  CardsAnimationManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<IUndoManager> undoManager,
                        AnimationFactoryPtr factory, const std::shared_ptr<Layers>& layers,
                        std::shared_ptr<DroppedCardsCounter> droppedCardsCounter);
  ~CardsAnimationManager() override;

  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoActon(const BaseAction::ActionPtr& action) override;
  void StopCrossingAnimation(const ActionPtr& action, BaseCardAnimation* animation, bool isUndo) override;
  void Destroy() override;

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<DroppedCardsCounter> droppedCardsCounter_;
  bool destroyedHere_ = false;
};

class FXAnimationManager : public BaseAnimationManager<FXAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

class OverlayAnimationManager : public BaseAnimationManager<OverlayAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

class MechanicAnimationManager : public BaseAnimationManager<MechanicAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

}  // namespace Tillbrook::Game
