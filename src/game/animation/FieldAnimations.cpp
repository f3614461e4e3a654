/*
 * Slides a whole pattern of cards out or in and throws single cards off the screen. Each animation
 * registers its cards as animating when it is built; its start then either plays one sequence
 * whose tweens all begin at time 0, or, without tweens, sets the end state and completes within
 * the same call. Completion callbacks reach the animation through a weak pointer, so a running
 * sequence does not keep its owner alive.
 */
#include "game/animation/FieldAnimations.h"

#include <cmath>

#include "game/animation/CardAnimationConfigs.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

// Callers ask once per start and keep the answer, so all the cards of one start take the same
// path.
bool Tweening() { return CardAnimationConfigs::IsReal() && Platform::AnimationSystem::FindCurrent() != nullptr; }

// Moves the card's world position to `end` over the sequence (at once without tweens).
void MoveTo(Platform::Sequence& sequence, bool tweened, const CardPtr& card, Platform::Vector3 end, float seconds) {
  if (!tweened) {
    CardMoves::SetWorldPosition(card, end);
    return;
  }
  // The getter and setter run on later frames, when the card may be gone. The getter then answers
  // the zero vector, and the setter passes on the null card.
  std::weak_ptr<BaseCard> weak = card;
  sequence.Insert(0, Platform::Tweens::To(
                         [weak]() -> Platform::Vector3 {
                           auto c = weak.lock();
                           return c ? c->WorldPosition() : Platform::Vector3();
                         },
                         [weak](Platform::Vector3 v) { CardMoves::SetWorldPosition(weak.lock(), v); }, end, seconds));
}

// The throw's spread and spin are looks only: they draw on their own numbers, so that the game's
// sequence (the deal) is the same whether cards move for real or not.
Platform::RandomGenerator& LooksRandom() {
  // The seed is fixed and the generator is static, so each throw continues one series instead of
  // repeating the first values.
  static Platform::RandomGenerator generator(0x7a1dc0deu);
  return generator;
}

}  // namespace

// ---- the pattern leaves ----

DisappearCardsPatternAnimation::DisappearCardsPatternAnimation(DisappearCardsPatternAnimationData data,
                                                               std::shared_ptr<Layers> layers)
    : data_(std::move(data)), layers_(std::move(layers)) {
  AddCardsAreAnimating(data_.Cards);
}

void DisappearCardsPatternAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  sequence_.Kill();
  const bool tweened = Tweening();
  sequence_ = tweened ? Platform::Sequence::Create() : Platform::Sequence();
  for (const auto& card : data_.Cards) {
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    // With model x = 3 the card ends at 3 - 22.5 = -19.5; y is the model's own.
    MoveTo(sequence_, tweened, card, Platform::Vector3(card->Model()->x - kShift, card->Model()->y, 0), kSeconds);
  }
  // The closure holds its own copy of the card list, because OnCompleted() runs before the hiding
  // and the animation that owns data_ may be released by then.
  auto done = [cards = data_.Cards] {
    for (const auto& c : cards)
      if (CardMoves::Alive(c)) c->Hide();
  };
  if (!tweened) {
    OnCompleted();
    done();
    return;
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  sequence_.OnComplete([self, done] {
    if (auto a = self.lock()) a->OnCompleted();
    done();
  });
  sequence_.Play();
}

void DisappearCardsPatternAnimation::DoDestroy() {
  sequence_.Kill();
  BaseCardAnimation::DoDestroy();
}

// ---- the next pattern comes ----

AppearsCardsPatternAnimation::AppearsCardsPatternAnimation(AppearsCardsPatternAnimationData data, std::shared_ptr<Layers> layers)
    : data_(std::move(data)), layers_(std::move(layers)) {
  AddCardsAreAnimating(data_.Cards);
}

void AppearsCardsPatternAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  const float S = FieldScale::SCALE_FACTOR;
  for (const auto& card : data_.Cards) {
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    // The shifted start must be set before the tweens run, since MoveTo's getter reads the card's
    // current world position. With model x = 2 the card starts at 2 * S + 20. It is shown only
    // after this move, so it does not appear at its old position.
    CardMoves::SetWorldPosition(card, Platform::Vector3(card->Model()->x * S + kShift, card->Model()->y * S, 0));
    card->Show();
  }
  sequence_.Kill();
  const bool tweened = Tweening();
  sequence_ = tweened ? Platform::Sequence::Create() : Platform::Sequence();
  // These cards open before the slide but take touches only in Done(), once they have arrived.
  for (const auto& card : data_.OpenedCards)
    if (CardMoves::Alive(card)) card->Open();
  for (const auto& card : data_.Cards) {
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    card->ShowAllParts();
    card->SetDefaultRotation();
    // The card lands on its own place on its layer, wherever that layer lies.
    const Platform::Vector3 place = card->Parent()
                                        ? card->Parent()->ToWorld(Platform::Vector3(card->Model()->x, card->Model()->y, 0))
                                        : Platform::Vector3(card->Model()->x * S, card->Model()->y * S, 0);
    MoveTo(sequence_, tweened, card, place, kSeconds);
  }
  if (!tweened) {
    Done();
    return;
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  sequence_.OnComplete([self] {
    // Casting an expired pointer gives null, so Done() is skipped when the animation no longer
    // exists.
    if (auto a = std::static_pointer_cast<AppearsCardsPatternAnimation>(self.lock())) a->Done();
  });
  sequence_.Play();
}

// The order matters: cards are put in place before the owner's callback runs, and OnCompleted()
// comes last, so whoever waits for this animation finds the table settled and the callback already
// done.
void AppearsCardsPatternAnimation::Done() {
  for (const auto& card : data_.OpenedCards)
    if (CardMoves::Alive(card)) card->TouchEnable();
  for (const auto& card : data_.Cards) CardMoves::PutInPlace(card);
  if (data_.OnAppearCardsCompleted) data_.OnAppearCardsCompleted();
  OnCompleted();
}

void AppearsCardsPatternAnimation::DoDestroy() {
  sequence_.Kill();
  BaseCardAnimation::DoDestroy();
}

// ---- a card thrown away ----

FlyAwayCardAnimation::FlyAwayCardAnimation(CardPtr card, std::vector<std::shared_ptr<BaseAnimation>> childAnimations,
                                           FlyingAwayDirection direction)
    : card_(std::move(card)), children_(std::move(childAnimations)), direction_(direction) {
  if (card_) AddCardsAreAnimating(card_);
}

// For OnlyRight, x becomes its absolute value and at least 2, which keeps the angle between -90
// and 90 degrees: (-5, 0) gives atan2(0, 5) = 0, straight right, and (0, 2) gives atan2(2, 2) = 45
// degrees. Other directions throw along the line from the world origin through the card.
float FlyAwayCardAnimation::BaseAngle(float x, float y, FlyingAwayDirection direction) {
  if (direction == FlyingAwayDirection::OnlyRight) x = std::max(std::fabs(x), 2.0f);
  return std::atan2(y, x);
}

void FlyAwayCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // Every child is registered before the first one starts, because a child may complete inside its
  // own Start().
  for (auto& child : children_) WaitComplete(child);
  // The loop walks a copy, since a child's completion can lead to DoDestroy(), which clears
  // children_.
  for (auto& child : std::vector<std::shared_ptr<BaseAnimation>>(children_)) child->Start();
  // Starting the children may already have ended this animation; going on would throw a card it no
  // longer owns.
  if (completed || IsDestroyed()) return;
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  sequence_.Kill();
  card_->ShowAllParts();
  const Platform::Vector3 p = card_->WorldPosition();
  const float angle = BaseAngle(p.x, p.y, direction_) + LooksRandom().Range(-kSpread, kSpread);
  // The end lies on a circle of radius 15 around the world origin, not 15 units from the card: an
  // angle of 0 ends at (15, 0, 2).
  const Platform::Vector3 end(kDistance * std::cos(angle), kDistance * std::sin(angle), 2.0f);
  const bool tweened = Tweening();
  auto finish = [weak = std::weak_ptr<BaseCard>(card_)] {
    if (auto c = weak.lock(); CardMoves::Alive(c)) c->Hide();
  };
  if (!tweened) {
    CardMoves::SetWorldPosition(card_, end);
    finish();
    OnCompleted();
    return;
  }
  sequence_ = Platform::Sequence::Create();
  MoveTo(sequence_, true, card_, end, kSeconds);
  std::weak_ptr<BaseCard> weak = card_;
  // The spin adds up to one full turn either way to the current rotation: from 10 degrees the end
  // lies between -350 and 370.
  const float spin = card_->RotationZ() + LooksRandom().Range(-360.0f, 360.0f);
  sequence_.Insert(0, Platform::Tweens::To(
                          [weak] {
                            auto c = weak.lock();
                            return c ? c->RotationZ() : 0.0f;
                          },
                          [weak](float v) {
                            if (auto c = weak.lock(); CardMoves::Alive(c)) c->SetRotationZ(v);
                          },
                          spin, kSeconds));
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  // The card is hidden before OnCompleted(), so listeners do not see it still standing at the end
  // of its flight.
  sequence_.OnComplete([self, finish] {
    finish();
    if (auto a = self.lock()) a->OnCompleted();
  });
  sequence_.Play();
}

void FlyAwayCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  OnCompleted();
}

void FlyAwayCardAnimation::DoDestroy() {
  // The flight stops first, before the children are destroyed and the card is let go.
  sequence_.Kill();
  ManagedCardAnimation::DoDestroy();
  for (auto& c : children_) c->Destroy();
  children_.clear();
  card_.reset();
}

}  // namespace Tillbrook::Game
