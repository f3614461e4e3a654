#pragma once
// The two pile keepers of a round. Card animations overlap (a drawn card may still fly while the
// next is drawn, cards fly into the deck while others leave it), so these two hold the truth about
// the piles while animations run:
//  - CardsInDeckAnimationManager knows which cards sit in the draw deck and which still fly towards
//    it, lays the deck row out again after every change (MoveCardsIntoDeckAnimation) and, once the
//    last re-lay has ended, keeps only the top card touchable;
//  - CardsInOpenDeckAnimationManager knows which cards fly to the open deck and, when the last of
//    them lands, shows only the top card of the open deck (draw order 1; hidden ones 0).
// Both read the card storage's own lists of the deck and the open deck (top = last), so they follow
// the model without copying. The card queue makes them (CardsAnimationManager) and destroys them with
// the round; a card animation that needs one before makes it through Instance().
//
// For animations of other parts of the game (mechanics, boosters, streak rewards) that move cards
// between the piles: derive from ManagedCardAnimation and report to these two at fixed points:
//   leaving the deck:        deck.AddAnimationForRemoveCardFromDeck(card)
//   flying into the deck:    deck.AddAnimationForCardInFlyingToDeck(card), on landing
//                            deck.RegisterCardInDeck(card) then deck.UpdatePositionForAllCards()
//   flying to the open deck: open.StartFlyingAnimationForCard(card), on landing
//                            open.CompleteFlyingAnimationForCard(card)
//   taken off the open deck (undo, interruption, a booster): open.RemoveCardOpenDeck(card)
#include <functional>
#include <memory>
#include <vector>

#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class BaseAnimation;
class CardStorage;
class Layers;

class CardsInDeckAnimationManager {
 public:
  static CardsInDeckAnimationManager& Instance();
  static bool Exists();

  // Raised each time a deck re-lay starts.
  Platform::Event<> OnStartedNewAnimationInDeck;

  void SetDeck(std::weak_ptr<CardStorage> storage) { storage_ = std::move(storage); }

  void AddAnimationForCardInFlyingToDeck(const CardPtr& card);
  void AddAnimationForRemoveCardFromDeck(const CardPtr& card);
  void UpdatePositionForAllCards();
  void RegisterCardInDeck(const CardPtr& card);
  void UnregisterCardFromDeck(const CardPtr& card);
  void SetLastCardToTouchable();
  // The card's place counted from the top among the registered cards of the deck (0: the top); a
  // card not among them answers their number.
  int32_t GetCardsIndexInDeck(const CardPtr& card) const;

  void WaitChangesByUpdate(const void* owner, std::function<void()> callback);
  void StopWaitChangesByUpdate(const void* owner);

  const CardList& CardsInFlying() const { return cardsInFlying_; }
  const CardList& AllCards() const { return allCards_; }
  const CardPtr& LastActiveCard() const { return lastActiveCard_; }
  bool IsRelaying() const { return animation_ != nullptr; }

  // Empties the lists and forgets the single instance.
  static void Destroy();

 private:
  const CardList* Deck() const;
  bool Registered(const CardPtr& card) const;
  bool Flying(const CardPtr& card) const;
  void StopRelay();
  void OnRelayCompleted(BaseAnimation* animation);

  std::weak_ptr<CardStorage> storage_;
  CardList cardsInFlying_;
  CardList allCards_;
  std::shared_ptr<BaseAnimation> animation_;
  CardPtr lastActiveCard_;
  std::vector<std::pair<const void*, Platform::Subscription>> waiters_;
};

class CardsInOpenDeckAnimationManager {
 public:
  static CardsInOpenDeckAnimationManager& Instance();
  static bool Exists();

  void SetOpenDeckData(std::weak_ptr<CardStorage> storage, std::weak_ptr<Layers> layers) {
    storage_ = std::move(storage);
    layers_ = std::move(layers);
  }

  void StartFlyingAnimationForCard(const CardPtr& card);
  void CompleteFlyingAnimationForCard(const CardPtr& card);
  void RemoveCardOpenDeck(const CardPtr& card);

  const CardList& CardsInFlying() const { return cardsInFlying_; }
  const CardList& ActiveCards() const { return activeCards_; }
  const CardPtr& LastActiveCard() const { return lastActiveCard_; }

  static void Destroy();

 private:
  void Settle();

  std::weak_ptr<CardStorage> storage_;
  std::weak_ptr<Layers> layers_;
  CardList cardsInFlying_;
  CardList activeCards_;
  CardPtr lastActiveCard_;
};

}  // namespace Tillbrook::Game
