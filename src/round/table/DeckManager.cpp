#include "round/table/DeckManager.h"

#include "core/ActionManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "round/table/ProfileCounters.h"
#include "round/table/RoundModel.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

DeckManager::DeckManager(ActionManager* actionManager, const std::vector<CardModelPtr>& cardModels,
                         std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                         std::shared_ptr<GameBalanceManager> gameBalanceManager, std::shared_ptr<GameSessionModel> session,
                         std::shared_ptr<UserProfileData> profile, SecondsClock clock)
    : actionManager_(actionManager),
      layers_(std::move(layers)),
      cardStorage_(std::move(cardStorage)),
      unlockedCardManager_(std::move(unlockedCardManager)),
      gameBalanceManager_(std::move(gameBalanceManager)),
      session_(std::move(session)),
      profile_(std::move(profile)),
      clock_(clock ? std::move(clock) : SecondsClock(MonotonicSeconds)) {
  if (!cardStorage_) return;
  if (!cardStorage_->IsPlaceRegistered(TypesOfCardPlaces::DECK)) cardStorage_->RegisterCardPlace(TypesOfCardPlaces::DECK);
  // Room for the whole deck at once, rather than growing card by card.
  cardStorage_->Reserve(TypesOfCardPlaces::DECK, cardModels.size());
  if (layers_ && layers_->deck) layers_->deck->Reserve(cardModels.size());
  // The deck's container as the cards' parent, made once rather than for every card.
  const std::shared_ptr<CardContainer> parent = layers_ ? layers_->deck : nullptr;
  int32_t k = 0;
  for (const auto& model : cardModels) {
    if (!model) continue;
    auto card = cardStorage_->CreateCard(model, parent);
    if (!card) continue;
    card->SetOrderIndex(k++);
    card->PutInPlace(Platform::Vector3(0, -3, 0));
    card->TouchDisable();  // the deck animation makes the top card touchable
    cardStorage_->PopNewCard(std::move(card), TypesOfCardPlaces::DECK);
  }
}

DeckManager::~DeckManager() = default;

void DeckManager::RecountIfActive() {
  if (session_ && cardStorage_ && session_->Id && !session_->Id->empty()) session_->UpdateCardsAmount(*cardStorage_);
}

bool DeckManager::DetectCardActions(const CardPtr& baseCard) {
  if (!cardStorage_ || !actionManager_ || !BaseCard::IsPresent(baseCard)) return false;
  const double now = clock_();
  if (touched_ && now - lastTimeOfTouching_ < kTimeout) return false;
  const TapRefusal refusal = JudgeDeckTap(*cardStorage_, baseCard);
  if (refusal == TapRefusal::NotDeckTop) return false;
  if (refusal == TapRefusal::WildCardOnTop) {
    actionManager_->AddAction(
        std::make_shared<FXAction>(std::any(), FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD, Priority::MINOR));
    return false;
  }
  touched_ = true;
  lastTimeOfTouching_ = now;
  const bool heard = actionManager_->Heard(typeid(CardAction));

  if (unlockedCardManager_) {
    // The hint shakes the field cards the player could still have played. A table nobody watches
    // (the instant bot's) would list them at every draw only to drop the list unheard.
    if (heard) {
      CardList hint = unlockedCardManager_->GetAvailableNeighborCardsForHand();
      const CardList selfLocked = unlockedCardManager_->GetAvailableLockedCards();
      hint.insert(hint.end(), selfLocked.begin(), selfLocked.end());
      if (!hint.empty())
        actionManager_->AddAction(std::make_shared<CardAction>(std::make_shared<CardList>(std::move(hint)),
                                                               CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR));
    }
    if (profile_ && !unlockedCardManager_->IsNoCardsOnField() && ProfileCounters::PlayedLevelsAmount(*profile_) <= 50)
      ProfileCounters::AddMissedAvailableTurn(*profile_);
  }

  // The draw's action is read only by the log and the mechanics: a round with neither (the instant
  // bot's) would build it at every draw only to let it go. The log counts the draw all the same.
  if (OnDetectAction.Empty() && !heard) {
    cardStorage_->PopCard(baseCard, TypesOfCardPlaces::OPEN_DECK);
    if (gameBalanceManager_) gameBalanceManager_->TryOverrideOpenedCard(baseCard);
    actionManager_->AddUnheard(CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK);
    RecountIfActive();
    return true;
  }
  auto draw = std::make_shared<CardAction>(baseCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
  cardStorage_->PopCard(baseCard, TypesOfCardPlaces::OPEN_DECK);
  BaseAction::ActionPtr action = draw;
  OnDetectAction.Invoke(action);
  if (gameBalanceManager_) gameBalanceManager_->TryOverrideOpenedCard(baseCard);
  actionManager_->AddAction(action, true);
  RecountIfActive();
  return true;
}

void DeckManager::OpenCardToEmptyOpenDeck() {
  if (!cardStorage_ || !actionManager_) return;
  CardPtr top;
  if (!cardStorage_->TryGetLastCard(TypesOfCardPlaces::DECK, top) || !top) return;
  cardStorage_->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  actionManager_->AddAction(
      std::make_shared<CardAction>(top, CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK, Priority::MINOR));
  if (gameBalanceManager_) gameBalanceManager_->TryOverrideOpenedCard(top);
}

void DeckManager::Destroy() {
  layers_.reset();
  gameBalanceManager_.reset();
  cardStorage_.reset();
  unlockedCardManager_.reset();
  OnDetectAction.Clear();
}

}  // namespace Tillbrook::Game
