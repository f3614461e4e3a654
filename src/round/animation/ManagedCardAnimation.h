#pragma once
// The base of card animations that move cards between the piles: it hands them the two pile
// keepers and the draw-order keeper, the card's path animator (AuxiliaryCardAnimation) and the
// subscription to its clip events, and completes on the first "ANIMATION_COMPLETED" label
// (compared without regard to case). Subclasses override OnGotSubscriptionEvent for other labels.
//
// The helpers in CardMoves place cards on the table whatever container they hang under.
#include <functional>
#include <string>

#include "game/table/CardsOrderInLayerManager.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/BaseCardAnimation.h"
#include "round/animation/CardPileKeepers.h"

namespace Tillbrook::Game {

class CardContainer;

namespace CardMoves {
bool Alive(const CardPtr& card);
// Puts the card at a world point (its local position through its container).
void SetWorldPosition(const CardPtr& card, Platform::Vector3 world);
// Moves the card under another container, keeping where it lies on the table.
void Reparent(const CardPtr& card, const std::shared_ptr<CardContainer>& container);
// An angle in degrees brought between -180 and 180, for turning the short way round.
float Between180(float degrees);
// The card's place on its field layer (record x and y, z 0, the record's rotation), upright.
void PutInPlace(const CardPtr& card);
// Touchable exactly when nothing covers or holds it.
void TouchByLock(const CardPtr& card);
// Case-insensitive label comparison of clip events.
bool IsLabel(const std::string& label, LabelsOfAnimation wanted);
// A card leaving the field takes along the icon that goes with it (its coins); the undo of the
// drop brings back only an icon that comes back on undo.
void HideIconOnDrop(const CardPtr& card);
void ShowIconOnUndo(const CardPtr& card);

// One property of a card as a tween's getter and setter (`&BaseCard::Scale`, `&BaseCard::SetScale`).
// The card is held weakly: once it is gone the getter reads `absent`, and the setter writes only to
// a card still in play, so a tween that outlives its card does no harm.
template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(T)> set;
};
template <class T>
Property<T> PropertyOf(const CardPtr& card, T (BaseCard::*get)() const, void (BaseCard::*set)(T), T absent = T()) {
  std::weak_ptr<BaseCard> weak = card;
  return {[weak, get, absent]() -> T {
            const CardPtr c = weak.lock();
            return c ? (*c.*get)() : absent;
          },
          [weak, set](T value) {
            if (const CardPtr c = weak.lock(); Alive(c)) (*c.*set)(value);
          }};
}
}  // namespace CardMoves

class ManagedCardAnimation : public BaseCardAnimation {
 public:
  ManagedCardAnimation();

  std::string_view ClassName() const override { return "ManagedCardAnimation"; }

  virtual void OnGotSubscriptionEvent(const std::string& label);
  // Forgets the subscription to the path animator's events.
  virtual void Clear();

 protected:
  // Per-axis position channels from start to end; with a middle point, to the middle and then on to
  // the end through the extra channels.
  void SetAuxiliaryAnimationParameters(Platform::Vector3 start, Platform::Vector3 end);
  void SetAuxiliaryAnimationParameters(Platform::Vector3 start, Platform::Vector3 end, Platform::Vector3 middle);
  // Listens to the path animator's labels (one subscription at a time).
  void Listen(AuxiliaryCardAnimation* auxiliary);

  CardsInDeckAnimationManager& deckKeeper_;
  CardsInOpenDeckAnimationManager& openDeckKeeper_;
  CardsOrderInLayerManager& orderKeeper_;
  // Takes the card's path animator (none when the round has no real animations).
  void TakeAuxiliary(const CardPtr& card);
  AuxiliaryCardAnimation* Aux() const { return auxiliaryAnimation_.get(); }
  Platform::Handle<AuxiliaryCardAnimation> auxiliaryAnimation_;  // on the card's scene object
  Platform::Subscription subscription_;
};

}  // namespace Tillbrook::Game
