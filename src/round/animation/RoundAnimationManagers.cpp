/*
 * Connects the queue of card actions with the drop counter, the stop rules and the shared pile
 * keepers. The constructor gives the keepers their storage and layout, and Destroy tears them
 * down. They are single shared instances, so two of these managers must not be alive at once:
 * destroying one would take the keepers from the other.
 */
#include "round/animation/RoundAnimationManagers.h"

#include "game/table/CardStorage.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/Layers.h"
#include "round/animation/CardPileKeepers.h"

namespace Tillbrook::Game {

CardsAnimationManager::CardsAnimationManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<IUndoManager> undoManager,
                                             AnimationFactoryPtr factory, const std::shared_ptr<Layers>& layers,
                                             std::shared_ptr<DroppedCardsCounter> droppedCardsCounter)
    : BaseAnimationManager(std::move(undoManager), std::move(factory)),
      cardStorage_(std::move(cardStorage)),
      droppedCardsCounter_(std::move(droppedCardsCounter)) {
  CardsInDeckAnimationManager::Instance().SetDeck(cardStorage_);
  CardsInOpenDeckAnimationManager::Instance().SetOpenDeckData(cardStorage_, layers);
  auto& orders = CardsOrderInLayerManager::Instance();
  // Without a layout the count is 0, and no deck shadow order is set below.
  orders.SetCardLayersAmount(layers ? layers->CardLayersCount() : 0);
  // The deck's still shadows lie under all of its cards and over the field's. The open deck's stay
  // at the bottom: its settled top card draws at order 1.
  if (layers && layers->deck) layers->deck->shadowSortingOrder = orders.GetDeckOrderInLayer() - 1;
}

// Destroy may have been called already by the owner; destroyedHere_ makes this second call do
// nothing.
CardsAnimationManager::~CardsAnimationManager() { Destroy(); }

void CardsAnimationManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // The counter hears of the action before the next animation starts; the queue moves on even when
  // there is no counter.
  if (droppedCardsCounter_ && action) droppedCardsCounter_->AddedAction(*action);
  ShowNextAnimation();
}

void CardsAnimationManager::OnUndoActon(const BaseAction::ActionPtr& action) {
  // An action that is not a card action is ignored: it neither rolls the counter back nor plays.
  auto card = As(action);
  if (!card) return;
  if (droppedCardsCounter_) droppedCardsCounter_->UndoAction(*card);
  ShowUndoAnimation(card);
}

// Interrupts a playing animation only if it shares a card with the new one and the stop rules name
// the two action types. One on card A leaves one on card B alone, whatever the rules say.
void CardsAnimationManager::StopCrossingAnimation(const ActionPtr& action, BaseCardAnimation* animation, bool isUndo) {
  if (!animation || !action || !stopRules_) return;
  const auto snapshot = animations_;  // interrupting changes the map
  for (const auto& [playingAction, playing] : snapshot) {
    auto* playingCard = dynamic_cast<BaseCardAnimation*>(playing.get());
    if (!playingCard || playingCard == animation) continue;
    // An earlier interruption in this loop may have dropped this entry while the snapshot still
    // holds it, so its action is looked up in the live map.
    auto found = actions_.find(playing.get());
    if (found == actions_.end()) continue;
    if (!animation->SharesCardWith(*playingCard)) continue;
    if (!stopRules_->MustStopAnimation(isUndo, action->type, found->second->type)) continue;
    InterruptAnimation(playing.get());
  }
}

void CardsAnimationManager::Destroy() {
  if (destroyedHere_) return;
  // Set before the teardown, so that a call coming back in from it returns at once.
  destroyedHere_ = true;
  BaseAnimationManager::Destroy();
  CardsInDeckAnimationManager::Destroy();
  CardsInOpenDeckAnimationManager::Destroy();
  CardsOrderInLayerManager::Destroy();
  cardStorage_.reset();
}

}  // namespace Tillbrook::Game
