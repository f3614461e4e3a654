/*
 * Carries an item from a played card into its basket and ties that flight, the basket's refresh
 * and the card's own drop into a single step. The combined step registers its children, starts
 * them together and completes on their shared completion event; undo goes through the same
 * children in the other direction. The flight owns its scene object and destroys it when it ends,
 * so a finished flight has no item left to show.
 */
#include "round/animation/BasketAnimations.h"

#include "platform/anim/Tweens.h"
#include "round/mechanics/BasketMechanicsView.h"

namespace Tillbrook::Game {

BasketFlyingItemAnimation::BasketFlyingItemAnimation(CardPtr card, Platform::Handle<BasketView> basket,
                                                     std::shared_ptr<Platform::SceneObject> item)
    : card_(std::move(card)), basket_(std::move(basket)), item_(std::move(item)) {}

// With the basket, the item or a living card missing there is no path to fly, so the step ends
// through Finish(), which still removes an item that was handed in.
void BasketFlyingItemAnimation::OnInitialStart() {
  auto* basket = basket_.get();
  if (!basket || !item_ || !card_ || !card_->IsAlive()) {
    Finish();
    return;
  }
  const Platform::Vector3 from = card_->WorldPosition();
  const Platform::Vector3 to = basket->ItemTargetPosition();
  item_->transform().SetPosition(Platform::Vector3(from.x, from.y, -1));
  item_->SetActive(true);
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  auto* self = this;
  // Up to the peak over the cards in the first half, down into the basket in the second.
  flight_ = Platform::Tweens::To([] { return 0.0f; },
                                 [weak, self, from, to](float t) {
                                   // The tween can outlive this object, so the weak pointer is
                                   // tested before self is touched. The item is already gone once
                                   // Finish() has run.
                                   if (weak.expired() || !self->item_) return;
                                   const float x = from.x + (to.x - from.x) * t;
                                   // Each half of t is stretched to a full 0..1 leg. From y 1 to y
                                   // -1 with the peak at 3, t = 0.25 gives 2, t = 0.5 gives 3 and
                                   // t = 0.75 gives 1.
                                   const float y = t < 0.5f ? from.y + (kPeakY - from.y) * (t * 2)
                                                            : kPeakY + (to.y - kPeakY) * ((t - 0.5f) * 2);
                                   self->item_->transform().SetPosition(Platform::Vector3(x, y, -1));
                                 },
                                 1.0f, kDuration)
                .OnComplete([weak] {
                  if (auto s = std::static_pointer_cast<BasketFlyingItemAnimation>(weak.lock()); s && !s->IsDestroyed())
                    s->Finish();
                });
}

void BasketFlyingItemAnimation::Finish() {
  if (item_) {
    item_->SetActive(false);
    Platform::SceneObject::Destroy(item_.get());
    item_.reset();
  }
  OnCompleted();
}

void BasketFlyingItemAnimation::Undo() {
  // The item goes back to its card at once (the card's mark shows it again there).
  BaseAnimation::Undo();
  Finish();
}

void BasketFlyingItemAnimation::Stop() {
  if (flight_) flight_.Kill();
}

void BasketFlyingItemAnimation::DoDestroy() {
  if (flight_) flight_.Kill();
  if (item_) {
    Platform::SceneObject::Destroy(item_.get());
    item_.reset();
  }
  card_.reset();
  BaseAnimation::DoDestroy();
}

void BasketUpdateViewAnimation::OnInitialStart() {
  if (auto* basket = basket_.get()) basket->UpdateView(true, false);
  OnCompleted();
}

void BasketUpdateViewAnimation::Undo() {
  BaseAnimation::Undo();
  if (auto* basket = basket_.get()) basket->UpdateView(true, true);
  OnCompleted();
}

DropCardAndBasketAnimation::DropCardAndBasketAnimation(AnimationPtr drop, std::vector<AnimationPtr> basketAnimations)
    : drop_(std::move(drop)), basket_(std::move(basketAnimations)) {
  // The card list is taken over from the drop, so the crossing check sees the same cards for the
  // combined step. A drop that is not a card animation leaves the list empty.
  if (auto* cards = dynamic_cast<BaseCardAnimation*>(drop_.get())) AddCardsAreAnimating(cards->GetCardsAreAnimating());
}

void DropCardAndBasketAnimation::OnInitialStart() {
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  // DoDestroy() clears basket_ and drop_, and a child that completes at once may lead there. The
  // local copies keep the loops and the children valid.
  const auto children = basket_;
  const auto drop = drop_;
  // All children are registered before the first one starts. BasketUpdateViewAnimation completes
  // inside its own start, and the children event must not fire while the drop is still uncounted.
  if (drop) WaitComplete(drop);
  for (const auto& a : children)
    if (a) WaitComplete(a);
  for (const auto& a : children)
    if (a && !IsDestroyed()) a->Start();
  if (drop && !IsDestroyed()) drop->Start();
}

void DropCardAndBasketAnimation::Undo() {
  BaseAnimation::Undo();
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  const auto children = basket_;
  const auto drop = drop_;
  if (drop) WaitComplete(drop);
  for (const auto& a : children)
    if (a) WaitComplete(a);
  // The drop goes first here and last on the way forward.
  if (drop) drop->Undo();
  for (const auto& a : children)
    if (a && !IsDestroyed()) a->Undo();
}

void DropCardAndBasketAnimation::Stop() {
  done_.Reset();
  if (drop_) drop_->Stop();
  for (const auto& a : basket_)
    if (a) a->Stop();
}

// Just the drop is interrupted; the basket's pieces run on to their own end.
void DropCardAndBasketAnimation::Interrupt() {
  if (completed) return;
  if (drop_) drop_->Interrupt();
}

void DropCardAndBasketAnimation::DoDestroy() {
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  if (drop_) drop_->Destroy();
  for (const auto& a : basket_)
    if (a) a->Destroy();
  drop_.reset();
  basket_.clear();
}

}  // namespace Tillbrook::Game
