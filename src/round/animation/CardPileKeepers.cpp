/*
 * Holds one keeper per pile, made on first use, and turns reports of cards leaving, flying and
 * landing into changes on the table. In the deck keeper an added or removed card updates the
 * lists, then replaces the running re-lay with a fresh one; a re-lay that reaches its end passes
 * touch to the top card, a replaced one does not. The open-deck keeper waits until no card is
 * flying, then settles the whole batch at once. Both hold the storage weakly, so its piles count
 * only after SetDeck or SetOpenDeckData and while the storage lives.
 */
#include "round/animation/CardPileKeepers.h"

#include <algorithm>

#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {

namespace {

std::unique_ptr<CardsInDeckAnimationManager>& DeckSlot() {
  static std::unique_ptr<CardsInDeckAnimationManager> slot;
  return slot;
}

std::unique_ptr<CardsInOpenDeckAnimationManager>& OpenSlot() {
  static std::unique_ptr<CardsInOpenDeckAnimationManager> slot;
  return slot;
}

bool Contains(const CardList& list, const CardPtr& card) { return std::find(list.begin(), list.end(), card) != list.end(); }

void Erase(CardList& list, const CardPtr& card) { list.erase(std::remove(list.begin(), list.end(), card), list.end()); }

}  // namespace

// ---- the draw deck ----

CardsInDeckAnimationManager& CardsInDeckAnimationManager::Instance() {
  // After Destroy this makes a blank keeper, which needs its storage set again.
  auto& slot = DeckSlot();
  if (!slot) slot = std::make_unique<CardsInDeckAnimationManager>();
  return *slot;
}

bool CardsInDeckAnimationManager::Exists() { return DeckSlot() != nullptr; }

void CardsInDeckAnimationManager::Destroy() {
  auto& slot = DeckSlot();
  if (!slot) return;
  // The last reference to the keeper goes only after its own clean-up has run.
  std::unique_ptr<CardsInDeckAnimationManager> keeper = std::move(slot);
  // The slot is already empty here, so a call to Instance() during the clean-up would make a new
  // keeper instead of reaching this one.
  keeper->StopRelay();
  keeper->cardsInFlying_.clear();
  keeper->allCards_.clear();
  keeper->OnStartedNewAnimationInDeck.Clear();
  keeper->waiters_.clear();
  keeper->lastActiveCard_.reset();
}

// Null means no usable storage, unlike an empty deck. The pointer leads into the storage's own
// list and doesn't keep the storage alive, so use it at once and don't store it.
const CardList* CardsInDeckAnimationManager::Deck() const {
  auto storage = storage_.lock();
  if (!storage || storage->IsDestroyed()) return nullptr;
  return &storage->GetCards(TypesOfCardPlaces::DECK);
}

bool CardsInDeckAnimationManager::Registered(const CardPtr& card) const { return Contains(allCards_, card); }
bool CardsInDeckAnimationManager::Flying(const CardPtr& card) const { return Contains(cardsInFlying_, card); }

void CardsInDeckAnimationManager::StopRelay() {
  if (!animation_) return;
  auto relay = std::move(animation_);
  // Unhooked before Stop, so that stopping cannot count as a completion and move touch in the
  // middle of a change.
  relay->OnCompletedCallback.Remove(this, &CardsInDeckAnimationManager::OnRelayCompleted);
  relay->Stop();
}

// A flying card is in both lists: it counts as registered from take-off, but cannot become the
// touchable top until RegisterCardInDeck takes it off the flying list.
void CardsInDeckAnimationManager::AddAnimationForCardInFlyingToDeck(const CardPtr& card) {
  StopRelay();
  if (card && !Flying(card)) cardsInFlying_.push_back(card);
  if (card && !Registered(card)) allCards_.push_back(card);
  UpdatePositionForAllCards();
}

void CardsInDeckAnimationManager::AddAnimationForRemoveCardFromDeck(const CardPtr& card) {
  StopRelay();
  UnregisterCardFromDeck(card);
  UpdatePositionForAllCards();
}

void CardsInDeckAnimationManager::UpdatePositionForAllCards() {
  StopRelay();
  CardList inDeck;
  if (const CardList* deck = Deck())
    for (const auto& c : *deck)
      if (Registered(c)) inDeck.push_back(c);
  // The first list keeps the storage's order, bottom to top, and can include cards that are still
  // flying.
  auto relay = std::make_shared<MoveCardsIntoDeckAnimation>(std::move(inDeck), cardsInFlying_);
  animation_ = relay;
  relay->OnCompletedCallback.Add(this, &CardsInDeckAnimationManager::OnRelayCompleted);
  // A listener may ask for another re-lay here, which replaces animation_; the check below then
  // keeps the outdated one from starting.
  OnStartedNewAnimationInDeck.Invoke();
  // A re-lay that moves nothing completes within its start.
  if (animation_ == relay) relay->Start();
}

void CardsInDeckAnimationManager::OnRelayCompleted(BaseAnimation* animation) {
  if (!animation_ || animation_.get() != animation) return;
  auto relay = std::move(animation_);
  relay->OnCompletedCallback.Remove(this, &CardsInDeckAnimationManager::OnRelayCompleted);
  SetLastCardToTouchable();
}

// Starts no re-lay itself; the caller follows with UpdatePositionForAllCards.
void CardsInDeckAnimationManager::RegisterCardInDeck(const CardPtr& card) {
  if (!card) return;
  Erase(cardsInFlying_, card);
  if (!Registered(card)) allCards_.push_back(card);
}

void CardsInDeckAnimationManager::UnregisterCardFromDeck(const CardPtr& card) {
  Erase(cardsInFlying_, card);
  Erase(allCards_, card);
}

void CardsInDeckAnimationManager::SetLastCardToTouchable() {
  const CardList* deck = Deck();
  if (!deck) return;
  CardPtr top;
  // With a deck of A, B, C (C last) and C still flying, B is chosen. If no card qualifies, the
  // previous card keeps its touch state.
  for (auto it = deck->rbegin(); it != deck->rend(); ++it)
    if (Registered(*it) && !Flying(*it)) {
      top = *it;
      break;
    }
  if (!top) return;
  if (lastActiveCard_ && lastActiveCard_ != top && CardMoves::Alive(lastActiveCard_)) lastActiveCard_->TouchDisable();
  if (CardMoves::Alive(top)) top->TouchEnable();
  lastActiveCard_ = top;
}

int32_t CardsInDeckAnimationManager::GetCardsIndexInDeck(const CardPtr& card) const {
  int32_t registered = 0;
  int32_t found = -1;
  if (const CardList* deck = Deck())
    for (auto it = deck->rbegin(); it != deck->rend(); ++it) {
      if (!Registered(*it)) continue;
      if (*it == card && found < 0) found = registered;
      ++registered;
    }
  // With a deck of A, B, C, D (D last) and C unregistered, D gives 0, B 1, A 2, and C gives 3, the
  // number of registered cards.
  return found >= 0 ? found : registered;
}

// An owner has one waiter at most: a new callback replaces the old, and an empty one just removes
// it. The owner pointer serves only as a key and is never dereferenced.
void CardsInDeckAnimationManager::WaitChangesByUpdate(const void* owner, std::function<void()> callback) {
  StopWaitChangesByUpdate(owner);
  if (callback) waiters_.emplace_back(owner, OnStartedNewAnimationInDeck.Subscribe(std::move(callback)));
}

void CardsInDeckAnimationManager::StopWaitChangesByUpdate(const void* owner) {
  waiters_.erase(std::remove_if(waiters_.begin(), waiters_.end(), [owner](const auto& w) { return w.first == owner; }),
                 waiters_.end());
}

// ---- the open deck ----

CardsInOpenDeckAnimationManager& CardsInOpenDeckAnimationManager::Instance() {
  auto& slot = OpenSlot();
  if (!slot) slot = std::make_unique<CardsInOpenDeckAnimationManager>();
  return *slot;
}

bool CardsInOpenDeckAnimationManager::Exists() { return OpenSlot() != nullptr; }

void CardsInOpenDeckAnimationManager::Destroy() {
  auto& slot = OpenSlot();
  if (!slot) return;
  std::unique_ptr<CardsInOpenDeckAnimationManager> keeper = std::move(slot);
  keeper->cardsInFlying_.clear();
  keeper->activeCards_.clear();
  keeper->lastActiveCard_.reset();
}

void CardsInOpenDeckAnimationManager::StartFlyingAnimationForCard(const CardPtr& card) {
  if (!card) return;
  if (!Contains(cardsInFlying_, card)) cardsInFlying_.push_back(card);
  // The order of take-off is kept here, and the last card to take off becomes the top, whatever
  // the order of landing.
  if (!Contains(activeCards_, card)) activeCards_.push_back(card);
}

// If A takes off before B and B lands first, nothing changes until A lands; then B is shown and A
// hidden.
void CardsInOpenDeckAnimationManager::CompleteFlyingAnimationForCard(const CardPtr& card) {
  Erase(cardsInFlying_, card);
  if (!cardsInFlying_.empty()) return;
  Settle();
}

void CardsInOpenDeckAnimationManager::RemoveCardOpenDeck(const CardPtr& card) {
  Erase(activeCards_, card);
  // Forgotten first, so that Settle does not hide a card that has left the pile.
  if (lastActiveCard_ == card) lastActiveCard_.reset();
  CompleteFlyingAnimationForCard(card);
}

void CardsInOpenDeckAnimationManager::Settle() {
  auto layers = layers_.lock();
  auto storage = storage_.lock();
  const std::shared_ptr<CardContainer> openLayer = layers ? layers->openDeck : nullptr;
  // The old top is hidden before the new one is shown; if both are the same card, it still ends
  // visible with order 1.
  if (CardMoves::Alive(lastActiveCard_)) {
    lastActiveCard_->Hide();
    lastActiveCard_->SetOrderIndex(0);
  }
  CardPtr top;
  if (!activeCards_.empty())
    top = activeCards_.back();
  else if (storage && !storage->IsDestroyed() && !storage->GetCards(TypesOfCardPlaces::OPEN_DECK).empty())
    top = storage->GetCards(TypesOfCardPlaces::OPEN_DECK).back();
  lastActiveCard_.reset();
  if (CardMoves::Alive(top)) {
    top->Show();
    top->SetOrderIndex(1);
    CardMoves::Reparent(top, openLayer);
    lastActiveCard_ = top;
  }
  // Empties the batch, so the next flight starts a new one and old cards cannot be picked as its
  // top.
  while (!activeCards_.empty()) {
    CardPtr c = activeCards_.back();
    activeCards_.pop_back();
    if (c == top || !CardMoves::Alive(c)) continue;
    c->Hide();
    c->SetOrderIndex(0);
    CardMoves::Reparent(c, openLayer);
  }
}

}  // namespace Tillbrook::Game
