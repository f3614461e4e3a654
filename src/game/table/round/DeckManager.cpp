/*
 * Fills the deck with cards at the start of a round and turns a tap on its top card into a draw.
 * DetectCardActions first rules out taps that come too soon or hit the wrong card, then hints at
 * moves the player is passing up, moves the card to the open deck, tells listeners, lets the
 * balance manager override the card and queues the action. OpenCardToEmptyOpenDeck makes a similar
 * move without a tap, so it skips the guard, the hint and the listeners. The storage holds the
 * real position of the cards; the queued actions report the moves.
 */
#include "game/table/round/DeckManager.h"

#include "core/ActionManager.h"
#include "ui/views/FXAction.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/round/ProfileCounters.h"
#include "game/table/round/RoundModel.h"
#include "game/table/UnlockedCardManager.h"

namespace Tillbrook::Game {

DeckManager::DeckManager(ActionManager* actionManager, std::vector<CardModelPtr> cardModels,
                         std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                         std::shared_ptr<GameBalanceManager> gameBalanceManager,
                         std::shared_ptr<UserProfileData> profile, SecondsClock clock)
    : _actionManager(actionManager),
      _cardModels(std::move(cardModels)),
      _layers(std::move(layers)),
      _cardStorage(std::move(cardStorage)),
      _unlockedCardManager(std::move(unlockedCardManager)),
      _gameBalanceManager(std::move(gameBalanceManager)),
      _profile(std::move(profile)),
      _clock(clock ? std::move(clock) : SecondsClock(MonotonicSeconds)) {
  if (!_cardStorage) return;
  // Another owner of the storage may have registered the deck already, so it is registered here
  // just when missing.
  if (!_cardStorage->IsPlaceRegistered(TypesOfCardPlaces::DECK)) _cardStorage->RegisterCardPlace(TypesOfCardPlaces::DECK);
  int32_t k = 0;
  for (const auto& model : _cardModels) {
    if (!model) continue;
    auto card = _cardStorage->CreateCard(model, _layers ? _layers->deck : nullptr);
    if (!card) continue;
    // Counted per card made, so skipped models leave no gap: a model, a null and another model
    // give orders 0 and 1.
    card->SetOrderIndex(k++);
    card->PutInPlace(Platform::Vector3(0, -3, 0));
    card->TouchDisable();  // the deck animation makes the top card touchable
    _cardStorage->PopCard(card, TypesOfCardPlaces::DECK);
  }
}

DeckManager::~DeckManager() = default;

// Does nothing when no session is active.
void DeckManager::RecountIfActive() {
  auto session = GameSessionStorage::Instance().GetActiveGameSessionModel();
  if (session && _cardStorage) session->UpdateCardsAmount(*_cardStorage);
}

bool DeckManager::DetectCardActions(const CardPtr& baseCard) {
  if (!_cardStorage || !_actionManager || !BaseCard::IsPresent(baseCard)) return false;
  const double now = _clock();
  // _touched lets the first tap through whatever the clock reads, as there is no earlier tap to
  // measure from.
  if (_touched && now - _lastTimeOfTouching < kTimeout) return false;
  const TapRefusal refusal = JudgeDeckTap(*_cardStorage, baseCard);
  if (refusal == TapRefusal::NotDeckTop) return false;
  if (refusal == TapRefusal::WildCardOnTop) {
    _actionManager->AddAction(
        std::make_shared<FXAction>(std::any(), FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD, Priority::MINOR));
    return false;
  }
  // Set for accepted taps only, so a refused tap does not delay the next one.
  _touched = true;
  _lastTimeOfTouching = now;

  if (_unlockedCardManager) {
    // Gathered before the draw, while the open deck still shows the card these moves were
    // available for.
    auto hint = std::make_shared<CardList>(_unlockedCardManager->GetAvailableNeighborCardsForHand());
    const CardList selfLocked = _unlockedCardManager->GetAvailableLockedCards();
    hint->insert(hint->end(), selfLocked.begin(), selfLocked.end());
    if (!hint->empty())
      _actionManager->AddAction(std::make_shared<CardAction>(hint, CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR));
    // A missed turn is counted when a draw is made with cards still on the field, and only up to
    // 50 played levels.
    if (_profile && !_unlockedCardManager->IsNoCardsOnField() && ProfileCounters::PlayedLevelsAmount(*_profile) <= 50)
      ProfileCounters::AddMissedAvailableTurn(*_profile);
  }

  auto draw = std::make_shared<CardAction>(baseCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
  // Moved before the listeners are called, so they find the card already in the open deck.
  _cardStorage->PopCard(baseCard, TypesOfCardPlaces::OPEN_DECK);
  BaseAction::ActionPtr action = draw;
  OnDetectAction.Invoke(action);
  // Comes before the action is queued, so the override is in place when the draw is handed over.
  if (_gameBalanceManager) _gameBalanceManager->TryOverrideOpenedCard(baseCard);
  _actionManager->AddAction(action, true);
  RecountIfActive();
  return true;
}

void DeckManager::OpenCardToEmptyOpenDeck() {
  if (!_cardStorage || !_actionManager) return;
  CardPtr top;
  if (!_cardStorage->TryGetLastCard(TypesOfCardPlaces::DECK, top) || !top) return;
  _cardStorage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  _actionManager->AddAction(
      std::make_shared<CardAction>(top, CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK, Priority::MINOR));
  if (_gameBalanceManager) _gameBalanceManager->TryOverrideOpenedCard(top);
}

// With the storage released, later taps and openings return at once. The action manager is a plain
// pointer and is not destroyed here.
void DeckManager::Destroy() {
  _cardModels.clear();
  _layers.reset();
  _gameBalanceManager.reset();
  _cardStorage.reset();
  _unlockedCardManager.reset();
  OnDetectAction.Clear();
}

}  // namespace Tillbrook::Game
