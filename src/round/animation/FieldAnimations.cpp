/*
 * Moves whole patterns, single thrown cards and the field itself, and deals cards in during a
 * round. Each move is either a tween or, when tweening is off, a direct jump to the same end state
 * within the call. Pattern and throw animations complete when their sequence ends, whereas a field
 * move completes at once and leaves its slide, scroll and card opening running. Dealing in works
 * in two stages, flights first and then the opening, joined by the event that all children have
 * completed.
 */
#include "round/animation/FieldAnimations.h"

#include <cmath>

#include "core/SceneLockManager.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Random.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/DealAnimations.h"

namespace Tillbrook::Game {

namespace {

// Decides between tween and jump for the whole file. Both the real-animation setting and a current
// animation system are needed.
bool Tweening() { return CardAnimationConfigs::IsReal() && Platform::AnimationSystem::FindCurrent() != nullptr; }

// Moves the card's world position to `end` over the sequence (at once without tweens).
void MoveTo(Platform::Sequence& sequence, bool tweened, const CardPtr& card, Platform::Vector3 end, float seconds) {
  // The sequence is left untouched in this case, so callers must finish by themselves and not wait
  // for its completion.
  if (!tweened) {
    CardMoves::SetWorldPosition(card, end);
    return;
  }
  // The tween may outlast the card's other owners, so it must not keep the card alive.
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
  // The seed is fixed and the generator lives as long as the program, so the throws draw the same
  // numbers in the same order on each run.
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
    MoveTo(sequence_, tweened, card, Platform::Vector3(card->Model()->x - kShift, card->Model()->y, 0), kSeconds);
  }
  // Keeps its own copy of the card list, so hiding the cards does not depend on the animation
  // still being there after OnCompleted.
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
    // Completion comes before the hiding, here as in the branch without tweens, so code run by
    // OnCompleted still finds the cards shown.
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
    // Each card is put kShift to the right of its scaled place before it is shown, so it does not
    // flash up at its old position.
    CardMoves::SetWorldPosition(card, Platform::Vector3(card->Model()->x * S + kShift, card->Model()->y * S, 0));
    card->Show();
  }
  sequence_.Kill();
  const bool tweened = Tweening();
  sequence_ = tweened ? Platform::Sequence::Create() : Platform::Sequence();
  // These cards turn face up before the slide, but they take touches only in Done, once they have
  // arrived.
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
    if (auto a = std::static_pointer_cast<AppearsCardsPatternAnimation>(self.lock())) a->Done();
  });
  sequence_.Play();
}

// Shared end of the tweened and the direct path. The optional callback runs before OnCompleted, so
// its work is done by the time the animation reports itself complete.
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

// The angle points from the world's origin through the card. OnlyRight mirrors a card on the left
// and keeps x at 2 or more, so the throw never goes straight up: (-3, 3) becomes (3, 3), 45
// degrees instead of 135, and (0, 2) becomes (2, 2), also 45 degrees. A card at (0, 0) goes to the
// right.
float FlyAwayCardAnimation::BaseAngle(float x, float y, FlyingAwayDirection direction) {
  if (direction == FlyingAwayDirection::OnlyRight) x = std::max(std::fabs(x), 2.0f);
  return std::atan2(y, x);
}

void FlyAwayCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // All children are waited for before the first starts, so one that ends at once does not count
  // as the whole group.
  for (auto& child : children_) WaitComplete(child);
  // Runs over a copy, because a child's start can lead to DoDestroy, which clears children_.
  for (auto& child : std::vector<std::shared_ptr<BaseAnimation>>(children_)) child->Start();
  // A child's start may have completed or destroyed this animation, and then the card must not be
  // thrown.
  if (completed || IsDestroyed()) return;
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  sequence_.Kill();
  card_->ShowAllParts();
  const Platform::Vector3 p = card_->WorldPosition();
  const float angle = BaseAngle(p.x, p.y, direction_) + LooksRandom().Range(-kSpread, kSpread);
  // The end lies on a circle of radius kDistance around the world's origin, not around the card,
  // so cards near the edge travel a shorter way.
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
  // Up to one whole turn either way, counted from the card's present rotation.
  const float spin = card_->RotationZ() + LooksRandom().Range(-360.0f, 360.0f);
  auto turn = CardMoves::PropertyOf(card_, &BaseCard::RotationZ, &BaseCard::SetRotationZ);
  // Inserted at 0 with the same length as the move, so the card spins until it is gone.
  sequence_.Insert(0, Platform::Tweens::To(std::move(turn.get), std::move(turn.set), spin, kSeconds));
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  sequence_.OnComplete([self, finish] {
    // The card is hidden first, so code run by OnCompleted already finds it gone from view.
    finish();
    if (auto a = self.lock()) a->OnCompleted();
  });
  sequence_.Play();
}

// Brings nothing back by itself: neither the card's position nor its visibility is restored here.
void FlyAwayCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  OnCompleted();
}

void FlyAwayCardAnimation::DoDestroy() {
  sequence_.Kill();
  ManagedCardAnimation::DoDestroy();
  for (auto& c : children_) c->Destroy();
  children_.clear();
  card_.reset();
}

}  // namespace Tillbrook::Game

// ---- a moving pattern slides the field ----

namespace Tillbrook::Game {

namespace {

using Axis = MovingPatternAnimationData::MovingVector;

float FieldAt(const Layers& field, Axis axis) { return axis == Axis::Vertical ? field.field->origin.y : field.field->origin.x; }

// The field and every card layer on it move together.
void PlaceField(Layers& field, Axis axis, float value) {
  // Sets the same absolute value on each container rather than adding an offset, so the layers
  // always share the field's origin on this axis. The other axis is left alone.
  auto place = [axis, value](CardContainer& c) { (axis == Axis::Vertical ? c.origin.y : c.origin.x) = value; };
  place(*field.field);
  for (const auto& layer : field.GetCardsLayers())
    if (layer) place(*layer);
}

}  // namespace

MoveFieldAnimation::MoveFieldAnimation(MovingPatternAnimationData data, std::shared_ptr<Layers> field)
    : data_(std::move(data)), field_(std::move(field)) {}

// Spreads the background's excess height over the field's size. With heights 1500 and 1000, a
// field at 5 of 20 gives -(500 * 5 / 20) = -125, and at 20 the full -500. The sign of fieldAt does
// not matter, and a size of 0 gives 0 instead of a division by zero.
float MoveFieldAnimation::BackgroundY(float backgroundHeight, float parentHeight, float fieldAt, float fieldSize) {
  if (fieldSize == 0) return 0;
  return -((backgroundHeight - parentHeight) * std::abs(fieldAt) / fieldSize);
}

// Clears away what OnInitialStart and Undo leave running after they have completed.
void MoveFieldAnimation::Reset() {
  lastFieldTween_.Kill();
  lastBackgroundTween_.Kill();
  lastFieldTween_ = Platform::Tween();
  lastBackgroundTween_ = Platform::Tween();
  if (auto open = std::move(lastOpenCards_)) open->Destroy();
}

void MoveFieldAnimation::Slide(float to, float seconds) {
  // An earlier slide would go on writing the field's origin, so it ends before the new one starts
  // from wherever the field now lies.
  lastFieldTween_.Kill();
  if (!field_ || !field_->field) return;
  const Axis axis = data_.Vector;
  if (!Tweening()) {
    PlaceField(*field_, axis, to);
    return;
  }
  std::weak_ptr<Layers> weak = field_;
  lastFieldTween_ = Platform::Tweens::To(
      [weak, axis] {
        auto f = weak.lock();
        return f && f->field ? FieldAt(*f, axis) : 0.0f;
      },
      [weak, axis](float v) {
        if (auto f = weak.lock(); f && f->field) PlaceField(*f, axis, v);
      },
      to, seconds);
  lastFieldTween_.Play();
}

// Places the background at once, by the same formula that Scroll tweens to. A horizontal field
// leaves its background still.
void MoveFieldAnimation::PlaceBackground(const MovingPatternAnimationData& data, float fieldAt) {
  Platform::RectTransform* background = data.Background.get();
  if (data.Vector != Axis::Vertical || !background) return;
  const Platform::RectTransform* parent = background->parentRect();
  background->SetAnchoredPosition(
      Platform::Vector2(background->anchoredPosition().x,
                        BackgroundY(background->rect().height, parent ? parent->rect().height : 0.0f, fieldAt, data.FieldSize)));
}

void MoveFieldAnimation::Scroll(float fieldAt, float seconds) {
  Platform::RectTransform* background = data_.Background.get();
  if (data_.Vector != Axis::Vertical || !background) return;
  lastBackgroundTween_.Kill();
  // Without a parent its height counts as 0, so the whole background height is treated as excess.
  const Platform::RectTransform* parent = background->parentRect();
  const float y = BackgroundY(background->rect().height, parent ? parent->rect().height : 0.0f, fieldAt, data_.FieldSize);
  // The handle is copied because the scroll goes on after this animation has completed; the
  // lambdas look the background up at each step and do nothing once it is gone.
  const Platform::Handle<Platform::RectTransform> handle = data_.Background;
  auto set = [handle](float v) {
    if (auto* b = handle.get()) b->SetAnchoredPosition(Platform::Vector2(b->anchoredPosition().x, v));
  };
  if (!Tweening()) {
    set(y);
    return;
  }
  lastBackgroundTween_ = Platform::Tweens::To(
      [handle] {
        auto* b = handle.get();
        return b ? b->anchoredPosition().y : 0.0f;
      },
      set, y, seconds);
  lastBackgroundTween_.Play();
}

void MoveFieldAnimation::OnInitialStart() {
  Scroll(data_.MoveTo, kSeconds);
  Slide(data_.MoveTo, kSeconds);
  CardList unlocked;
  // Cards that have died or are no longer unlocked are left out of the opening.
  for (const auto& c : data_.UnlockedCards)
    if (CardMoves::Alive(c) && c->Unlocked()) unlocked.push_back(c);
  if (auto previous = std::move(lastOpenCards_)) previous->Destroy();
  lastOpenCards_ = std::make_shared<OpenCardsAnimation>(unlocked, false, true, true);
  lastOpenCards_->Start();
  // The queue goes on: the slide and the opening play on their own.
  OnCompleted();
}

void MoveFieldAnimation::Undo() {
  BaseAnimation::Undo();
  Slide(data_.MoveFrom, kUndoSeconds);
  Scroll(data_.MoveFrom, kUndoSeconds);
  // An opening still under way is interrupted and stopped before it is destroyed, so that it does
  // not work against the undo below.
  if (auto previous = std::move(lastOpenCards_)) {
    previous->Interrupt();
    previous->Stop();
    previous->Destroy();
  }
  CardList reopened;
  for (const auto& c : data_.UnlockedCards)
    if (CardMoves::Alive(c) && c->Unlocked()) reopened.push_back(c);
  // The undo runs on a fresh animation, built from the cards that are unlocked at this moment.
  lastOpenCards_ = std::make_shared<OpenCardsAnimation>(reopened, false, true, true);
  lastOpenCards_->Undo();
  OnCompleted();
}

// ---- cards dealt in during a round ----

ShowCardsAnimation::ShowCardsAnimation(Data data, CardList openedCards, const LevelModel* levelModel, Platform::Camera* camera,
                                       std::shared_ptr<Layers> layers, Platform::Handle<SceneLockManager> sceneLock)
    : data_(std::move(data)),
      openedCards_(std::move(openedCards)),
      camera_(camera),
      layers_(std::move(layers)),
      sceneLock_(std::move(sceneLock)) {
  // Indexed by card id for the lookup at the start; if an id occurs twice, the later record wins.
  if (levelModel)
    for (const auto& m : levelModel->animation) models_[m.cardId] = m;
  AddCardsAreAnimating(data_.cardsOnField);
}

void ShowCardsAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  for (const auto& card : data_.cardsOnField) {
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    std::optional<StartCardAnimationModel> model;
    // A card the level gives no start record flies in above its own place (the deal-in's rule).
    if (auto it = models_.find(card->Model()->id); it != models_.end()) model = it->second;
    children_.push_back(std::make_shared<PrepareCardOnFieldAnimation>(card, camera_, layers_, model));
  }
  // Nothing to deal: straight to the opening.
  if (children_.empty()) {
    OpenCards();
    return;
  }
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    // The flights are taken out of children_ before they are destroyed, which leaves the list
    // empty for the opening that OpenCards adds.
    auto children = std::move(children_);
    children_.clear();
    for (auto& c : children) c->Destroy();
    OpenCards();
  });
  for (const auto& c : children_) WaitComplete(c);
  // The copy is needed because the callback above empties children_, and it can run inside this
  // loop if the last flight completes in Start.
  const auto list = children_;
  for (const auto& c : list) c->Start();
}

// Second stage, reached after the flights or directly when there are none. The guard stops it if
// the animation has ended in the meantime.
void ShowCardsAnimation::OpenCards() {
  if (completed || IsDestroyed()) return;
  openCards_ = std::make_shared<OpenCardsAnimation>(openedCards_, true, true, true);
  // Listed among the children so that DoDestroy also destroys the opening.
  children_.push_back(openCards_);
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  // Wait and subscription both precede Start, so an opening that completes at once still ends this
  // animation.
  WaitComplete(openCards_);
  openCards_->Start();
}

void ShowCardsAnimation::BeforeCompleted() {
  // The lock manager may be gone by now, and then there is nothing to unlock.
  if (auto* lock = sceneLock_.get()) lock->UnlockTouch();
  BaseCardAnimation::BeforeCompleted();
}

void ShowCardsAnimation::DoDestroy() {
  // Dropped first, so that destroying the children can neither start the opening nor report
  // completion.
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  openCards_.reset();
}

}  // namespace Tillbrook::Game
