/*
 * Passes added and undone card actions to the dropped-cards counter and then shows their
 * animations, and interrupts playing animations that clash with a new one. The constructor sets
 * the layer count on the shared CardsOrderInLayerManager and Destroy() tears that manager down, so
 * its setup lasts only as long as this object is in use.
 */
#include "game/animation/RoundAnimationManagers.h"

#include "game/table/CardStorage.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/Layers.h"

namespace Tillbrook::Game {

CardsAnimationManager::CardsAnimationManager(std::shared_ptr<CardStorage> cardStorage,
                                             std::shared_ptr<IUndoManager> undoManager, AnimationFactoryPtr factory,
                                             const Layers* layers,
                                             std::shared_ptr<DroppedCardsCounter> droppedCardsCounter)
    : BaseAnimationManager(std::move(undoManager), std::move(factory)),
      _cardStorage(std::move(cardStorage)),
      _droppedCardsCounter(std::move(droppedCardsCounter)) {
  CardsOrderInLayerManager::Instance().SetCardLayersAmount(layers ? layers->CardLayersCount() : 0);
}

CardsAnimationManager::~CardsAnimationManager() { Destroy(); }

void CardsAnimationManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // A null action is not counted, yet the next animation is still shown.
  if (_droppedCardsCounter && action) _droppedCardsCounter->AddedAction(*action);
  ShowNextAnimation();
}

void CardsAnimationManager::OnUndoActon(const BaseAction::ActionPtr& action) {
  auto card = As(action);
  if (!card) return;
  if (_droppedCardsCounter) _droppedCardsCounter->UndoAction(*card);
  ShowUndoAnimation(card);
}

void CardsAnimationManager::StopCrossingAnimation(const ActionPtr& action, BaseCardAnimation* animation, bool isUndo) {
  if (!animation || !action || !_stopRules) return;
  // An animation is interrupted only if it shares a card with the new one and the stop rules agree
  // for this pair of action types.
  const auto snapshot = _animations;  // interrupting changes the map
  for (const auto& [playingAction, playing] : snapshot) {
    auto* playingCard = dynamic_cast<BaseCardAnimation*>(playing.get());
    if (!playingCard || playingCard == animation) continue;
    // An earlier interrupt in this loop may have removed this entry, so it is looked up again.
    auto found = _actions.find(playing.get());
    if (found == _actions.end()) continue;
    if (!animation->SharesCardWith(*playingCard)) continue;
    if (!_stopRules->MustStopAnimation(isUndo, action->type, found->second->type)) continue;
    InterruptAnimation(playing.get());
  }
}

void CardsAnimationManager::Destroy() {
  // The owner may call this before the destructor does; the flag makes the second call do nothing.
  if (_destroyedHere) return;
  _destroyedHere = true;
  BaseAnimationManager::Destroy();
  CardsOrderInLayerManager::Destroy();
  _cardStorage.reset();
}

}  // namespace Tillbrook::Game
