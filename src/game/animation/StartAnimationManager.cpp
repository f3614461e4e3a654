/*
 * Turns the current card storage into the ordered start actions. Start() captures the deck and
 * field once, before the first deck card moves, and both prepare steps carry that same model. Each
 * hook is called between two steps, so actions it adds are logged between them.
 */
#include "game/animation/StartAnimationManager.h"

#include "core/ActionManager.h"
#include "game/animation/AnimationData.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

StartAnimationManager::StartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage)
    : actionManager_(actionManager), cardStorage_(std::move(cardStorage)) {}

void StartAnimationManager::Start() {
  // Destroy() releases the storage, so a later Start() does nothing.
  if (!actionManager_ || !cardStorage_) return;
  PrepareCardsAnimationModel model;
  model.lastCardInHand = cardStorage_->GetLastCard(TypesOfCardPlaces::DECK);
  model.cardsInHand = cardStorage_->CopyCards(TypesOfCardPlaces::DECK);
  model.cardsOnField = cardStorage_->CopyCards(TypesOfCardPlaces::FIELD);

  actionManager_->AddAction(std::make_shared<FXAction>(std::any(ShowUiAnimationData{0.5f}), FXAction::SHOW_UI, Priority::MINOR));

  // The first card is on the open deck from now on; the first draw's animation shows it.
  const bool hasFirstCard = BaseCard::IsPresent(model.lastCardInHand);
  if (hasFirstCard) cardStorage_->PopCard(model.lastCardInHand, TypesOfCardPlaces::OPEN_DECK);
  actionManager_->AddAction(CardAction::WithData(std::any(model), CardActionTypes::PREPARE_LOCATION_CARDS, Priority::MAJOR));
  if (hooks_.afterCardsPlaced) hooks_.afterCardsPlaced();

  actionManager_->AddAction(CardAction::WithData(std::any(model), CardActionTypes::PREPARE_OPENED_CARDS, Priority::MAJOR));
  if (hooks_.afterCardsOpened) hooks_.afterCardsOpened();

  // With an empty deck there is no first draw to log, but the hook after it still runs, so its
  // listeners must not assume a drawn card.
  if (hasFirstCard)
    actionManager_->AddAction(
        std::make_shared<CardAction>(model.lastCardInHand, CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, Priority::MAJOR));
  if (hooks_.afterFirstDraw) hooks_.afterFirstDraw();

  // The field's last card is read again here rather than taken from the model, because the hooks
  // may have changed the field.
  actionManager_->AddAction(std::make_shared<CardAction>(cardStorage_->GetLastCard(TypesOfCardPlaces::FIELD),
                                                         CardActionTypes::PREPARING_IS_COMPLETED, Priority::MINOR));
}

void StartAnimationManager::Destroy() { cardStorage_.reset(); }

}  // namespace Tillbrook::Game
