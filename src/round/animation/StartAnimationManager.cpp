/*
 * Queues a level's opening and calls the systems that take part in it. Start reads the deck and
 * the field into one model, then adds actions and calls the mechanics, the event parts, the streak
 * and the boosters in between. Whatever those calls add lands between the sequence's own actions,
 * so the order of statements in Start is the order of the opening. Destroy lets go of the card
 * storage, after which Start does nothing.
 */
#include "round/animation/StartAnimationManager.h"

#include <cstdlib>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "round/animation/AnimationData.h"
#include "round/mechanics/MechanicsManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

// The action manager is a raw pointer that is not owned here, so it has to outlive every call to
// Start; the other parts are shared.
StartAnimationManager::StartAnimationManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                                             std::shared_ptr<MechanicsManager> mechanicsManager,
                                             std::shared_ptr<GameSessionModel> gameSessionModel, StartSequenceServices services)
    : actionManager_(actionManager),
      cardStorage_(std::move(cardStorage)),
      mechanicsManager_(std::move(mechanicsManager)),
      gameSessionModel_(std::move(gameSessionModel)),
      services_(std::move(services)) {}

void StartAnimationManager::Start() {
  if (!actionManager_ || !cardStorage_) return;
  PrepareCardsAnimationModel model;
  // The model is filled before the first card is popped below, so its deck list still holds that
  // card.
  model.lastCardInHand = cardStorage_->GetLastCard(TypesOfCardPlaces::DECK);
  model.cardsInHand = cardStorage_->CopyCards(TypesOfCardPlaces::DECK);
  model.cardsOnField = cardStorage_->CopyCards(TypesOfCardPlaces::FIELD);

  actionManager_->AddAction(std::make_shared<FXAction>(std::any(ShowUiAnimationData{0.5f}), FXAction::SHOW_UI, Priority::MINOR));
  UpdateCoinsCounter();

  // The first card is on the open deck from now on; the first draw's animation shows it.
  const bool hasFirstCard = BaseCard::IsPresent(model.lastCardInHand);
  // An empty deck gives no present card: nothing is popped here and no first take is queued
  // further down.
  if (hasFirstCard) cardStorage_->PopCard(model.lastCardInHand, TypesOfCardPlaces::OPEN_DECK);
  actionManager_->AddAction(CardAction::WithData(std::any(model), CardActionTypes::PREPARE_LOCATION_CARDS, Priority::MAJOR));
  PrepareMechanicsAfterCardsPlaced();
  PrepareGameEventsAfterCardsPlaced();

  // std::any took its own copy of the model for the placing action, so this action gets the same
  // snapshot, whatever the hooks above did to the storage.
  actionManager_->AddAction(CardAction::WithData(std::any(model), CardActionTypes::PREPARE_OPENED_CARDS, Priority::MAJOR));
  PrepareGameEventsAfterCardsOpened();
  PrepareMechanicsAfterStartAnimationComplete();

  if (hasFirstCard)
    actionManager_->AddAction(
        std::make_shared<CardAction>(model.lastCardInHand, CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, Priority::MAJOR));
  // A missing streakIsActive counts as active; prepareStreak is skipped if the check exists and
  // answers false.
  if (services_.prepareStreak && (!services_.streakIsActive || services_.streakIsActive())) services_.prepareStreak();
  RunMechanicsOnGameStart();
  if (services_.executeBoostersLevelStart) services_.executeBoostersLevelStart();

  // The field's last card is looked up now, after the mechanics and boosters have run, and not
  // when the action plays.
  actionManager_->AddAction(std::make_shared<CardAction>(cardStorage_->GetLastCard(TypesOfCardPlaces::FIELD),
                                                         CardActionTypes::PREPARING_IS_COMPLETED, Priority::MINOR));
}

void StartAnimationManager::UpdateCoinsCounter() {
  if (!services_.showPaidCoinsRunDown || !gameSessionModel_ || gameSessionModel_->IndexInChain < 2) return;
  if (services_.setHudCoins) {
    // The counter first shows the balance from before the price was paid: 700 coins now and a
    // price of 300, stored with either sign, show 1000. The refresh queued below then brings it to
    // the real balance.
    const int32_t coins = services_.playerCoins ? services_.playerCoins() : 0;
    services_.setHudCoins(coins + std::abs(gameSessionModel_->paidCoinsForLevel));
  }
  actionManager_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  TimeIntervalCallbackAnimation::Data refresh;
  refresh.delay = 0.1f;
  refresh.callback = services_.refreshCoinViews;
  actionManager_->AddAction(
      std::make_shared<FXAction>(std::any(std::move(refresh)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
  actionManager_->AddAction(std::make_shared<FXAction>(std::any(1.0f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  // The cards get a one-second interval of their own, next to the one in the effects' sequence.
  actionManager_->AddAction(CardAction::WithData(std::any(1.0f), CardActionTypes::TIME_INTERVAL, Priority::MAJOR));
}

void StartAnimationManager::PrepareMechanicsAfterCardsPlaced() {
  if (mechanicsManager_) mechanicsManager_->OnCardsPlaced();
}

void StartAnimationManager::PrepareMechanicsAfterStartAnimationComplete() {
  if (mechanicsManager_) mechanicsManager_->OnStartAnimationCompleted();
}

void StartAnimationManager::RunMechanicsOnGameStart() {
  if (mechanicsManager_) mechanicsManager_->OnGameStart();
}

void StartAnimationManager::PrepareGameEventsAfterCardsPlaced() {
  // Looping over a copy keeps the parts alive and the iteration valid even if a part calls
  // CollectAnimations or Destroy from its hook.
  const auto parts = gameEventStartAnimations_;
  for (const auto& part : parts)
    if (part) part->ShowAnimationAfterCardsPlaced();
}

void StartAnimationManager::PrepareGameEventsAfterCardsOpened() {
  const auto parts = gameEventStartAnimations_;
  for (const auto& part : parts)
    if (part) part->ShowAnimationAfterCardsOpened();
}

void StartAnimationManager::Destroy() {
  cardStorage_.reset();
  mechanicsManager_.reset();
  gameEventStartAnimations_.clear();
}

}  // namespace Tillbrook::Game
