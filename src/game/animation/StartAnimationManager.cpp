#include "game/animation/StartAnimationManager.h"

#include "core/ActionManager.h"
#include "game/animation/AnimationData.h"
#include "ui/views/FXAction.h"
#include "game/table/CardAction.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardStorage.h"

namespace Tillbrook::Game {

StartAnimationManager::StartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage)
    : _actionManager(actionManager), _cardStorage(std::move(cardStorage)) {}

void StartAnimationManager::Start() {
  if (!_actionManager || !_cardStorage) return;
  PrepareCardsAnimationModel model;
  model.lastCardInHand = _cardStorage->GetLastCard(TypesOfCardPlaces::DECK);
  model.cardsInHand = _cardStorage->CopyCards(TypesOfCardPlaces::DECK);
  model.cardsOnField = _cardStorage->CopyCards(TypesOfCardPlaces::FIELD);

  _actionManager->AddAction(std::make_shared<FXAction>(std::any(ShowUiAnimationData{0.5f}), FXAction::SHOW_UI, Priority::MINOR));

  // The first card is on the open deck from now on; the first draw's animation shows it.
  const bool hasFirstCard = BaseCard::IsPresent(model.lastCardInHand);
  if (hasFirstCard) _cardStorage->PopCard(model.lastCardInHand, TypesOfCardPlaces::OPEN_DECK);
  _actionManager->AddAction(
      CardAction::WithData(std::any(model), CardActionTypes::PREPARE_LOCATION_CARDS, Priority::MAJOR));
  if (_hooks.afterCardsPlaced) _hooks.afterCardsPlaced();

  _actionManager->AddAction(
      CardAction::WithData(std::any(model), CardActionTypes::PREPARE_OPENED_CARDS, Priority::MAJOR));
  if (_hooks.afterCardsOpened) _hooks.afterCardsOpened();

  if (hasFirstCard)
    _actionManager->AddAction(
        std::make_shared<CardAction>(model.lastCardInHand, CardActionTypes::FIRST_TAKE_CARD_FROM_DECK,
                                     Priority::MAJOR));
  if (_hooks.afterFirstDraw) _hooks.afterFirstDraw();

  _actionManager->AddAction(std::make_shared<CardAction>(_cardStorage->GetLastCard(TypesOfCardPlaces::FIELD),
                                                         CardActionTypes::PREPARING_IS_COMPLETED, Priority::MINOR));
}

void StartAnimationManager::Destroy() { _cardStorage.reset(); }

}  // namespace Tillbrook::Game
