/*
 * Moves cards between the field and the open deck and turns them face up or down, forwards and on
 * undo. Forward moves and turns play clips on the card's auxiliary player and end on a label it
 * reports; the return flight of a drop is a tween sequence towards a stored card state. Where the
 * clip or the tweening is absent, the final state is set directly, so completion is still
 * reported. A combined step runs a move and the openings it causes as two children and completes
 * through the children's completion event. Children are registered and subscribed to before they
 * start, because they may complete inside the starting call.
 */
#include "round/animation/CardMoveAnimations.h"

#include <algorithm>
#include <cmath>

#include "game/table/Layers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/render/Camera.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/LockAnimations.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

namespace {

// Tweens need both the real mode and a current animation system to advance them; with either
// absent, values are set at once and nothing waits for a sequence.
bool CardMoveAnimationsTweening() {
  return CardAnimationConfigs::IsReal() && Platform::AnimationSystem::FindCurrent() != nullptr;
}

using CardMoves::TouchByLock;

}  // namespace

// The lower the card starts, the larger its jump factor. With coefficients 1.2 to 2.0, a start at
// 250 of 1000 gives k = 1.2 + 0.75 * 0.8 = 1.8 and an apex of 450. The result is then held between
// the two screen thresholds, the bottom one applied last.
float DropApexScreenY(float startY, float screenHeight, const DropCardAnimationConfig& c) {
  if (screenHeight <= 0) return startY;
  const float k = c.minJumpCoefficient + (1.0f - startY / screenHeight) * (c.maxJumpCoefficient - c.minJumpCoefficient);
  float apex = startY * k;
  if (apex > c.topScreenThresholdPercent * screenHeight) apex = c.topScreenThresholdPercent * screenHeight;
  if (apex < c.bottomScreenThresholdPercent * screenHeight) apex = c.bottomScreenThresholdPercent * screenHeight;
  return apex;
}

// Chooses the end angle so that the card spins on its way and lands nearly upright. From 30
// degrees it ends at 360 flying left and at -360 flying right; from 300 flying right it ends at 0.
// A fractional angle leaves a small rest: 30.25 flying left gives 360 - 31 + 30.25 = 359.25, which
// the landing sets to 0.
float DropEndRotation(float angle, bool flyingLeft) {
  const float m = std::fmod(angle, 360.0f);
  const float c = std::ceil(m);
  float base;
  if (flyingLeft)
    base = (c >= 0 && c < 90) ? 360.0f : 720.0f;
  else
    base = c < 270 ? -360.0f : 0.0f;
  return base - c + m;
}

// ---- state returns ----

SetStateCardAnimation::SetStateCardAnimation(CardPtr card, CardState state) : card_(std::move(card)), state_(state) {}

// The speed setting is a time per unit of scale, so a larger value makes the return slower, up to
// the maximum duration.
float SetStateCardAnimation::ScaleDuration() const {
  if (!card_) return 0;
  const auto& u = CardAnimationConfigs::Current().DefaultUndo;
  return std::min(std::fabs(state_.scale - card_->Scale()) * u.SPEED_OF_SCALING_CARD, u.MAX_DURATION_OF_SCALING_CARD);
}

float SetStateCardAnimation::PositionDuration() const {
  if (!card_) return 0;
  const auto& u = CardAnimationConfigs::Current().DefaultUndo;
  const Platform::Vector3 p = card_->WorldPosition();
  // The card's own z counts as 0 here, as in SetPositionState, so its present height does not
  // lengthen the return.
  const Platform::Vector3 d = state_.position - Platform::Vector3(p.x, p.y, 0);
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return std::min(distance * u.SPEED_OF_MOVING_CARD, u.MAX_DURATION_OF_MOVING_CARD);
}

namespace {
// The time follows the share of the target angle still to turn: target 180 from 90 takes half of
// D. A target below the present angle takes the whole of D, and 0 to 0 divides zero by zero, gives
// NaN and also falls back to D.
float RotationDuration(float target, float now) {
  const float D = CardAnimationConfigs::Current().OpeningOfCard.Duration;
  float factor = target < now ? 1.0f : (target - now) / target;
  if (std::isnan(factor)) return D;
  return std::min(factor * D, D);
}
}  // namespace

float SetStateCardAnimation::RotationDurationY() const {
  return card_ ? RotationDuration(state_.rotationOfY, card_->FlipRotationY()) : 0;
}
// The card's turn container turns only about y: its z angle is 0.
float SetStateCardAnimation::RotationDurationZ() const { return RotationDuration(state_.rotationOfZ, 0.0f); }

// Tweens are inserted at time 0, so scale, position and rotation run side by side. Without
// tweening the end value is written here and the duration is ignored.
void SetStateCardAnimation::AddTween(CardMoves::Property<float> property, float end, float duration, Platform::Ease ease) {
  hasSomeAnimation_ = true;
  if (!tweened_) {
    property.set(end);
    return;
  }
  sequence_.Insert(0, Platform::Tweens::To(std::move(property.get), std::move(property.set), end, duration).SetEase(ease));
}

void SetStateCardAnimation::SetScaleState() {
  // The card's scale is uniform: a tween is always added (of 0 s when it is at its target).
  AddTween(CardMoves::PropertyOf(card_, &BaseCard::Scale, &BaseCard::SetScale, 1.0f), state_.scale, ScaleDuration(),
           CardAnimationConfigs::Current().DefaultUndo.CurvOfScale);
}

void SetStateCardAnimation::SetPositionState(float maxDuration) {
  const Platform::Vector3 p = card_->WorldPosition();
  const Platform::Vector3 flat(p.x, p.y, 0);
  // A card already on its place gets no position tweens, even if it is raised, because the
  // comparison uses z = 0.
  if (flat.x == state_.position.x && flat.y == state_.position.y && flat.z == state_.position.z) return;
  const float duration = std::min(PositionDuration(), maxDuration);
  const auto& u = CardAnimationConfigs::Current().DefaultUndo;
  // The tween callbacks hold the card weakly, so a running return does not keep it alive; once it
  // is gone they read 0 and write nothing.
  std::weak_ptr<BaseCard> weak = card_;
  auto axis = [weak](int a) {
    return CardMoves::Property<float>{[weak, a] {
                                        auto c = weak.lock();
                                        if (!c) return 0.0f;
                                        const auto w = c->WorldPosition();
                                        return a == 0 ? w.x : a == 1 ? w.y : w.z;
                                      },
                                      [weak, a](float v) {
                                        auto c = weak.lock();
                                        if (!CardMoves::Alive(c)) return;
                                        // The position is read afresh and one component replaced,
                                        // so the three axis tweens, each with its own curve, do
                                        // not overwrite one another.
                                        auto w = c->WorldPosition();
                                        (a == 0 ? w.x : a == 1 ? w.y : w.z) = v;
                                        CardMoves::SetWorldPosition(c, w);
                                      }};
  };
  AddTween(axis(1), state_.position.y, duration, u.CurvOfY);
  AddTween(axis(0), state_.position.x, duration, u.CurvOfX);
  AddTween(axis(2), state_.position.z, duration, Platform::Ease::OutQuad);
}

void SetStateCardAnimation::SetPositionState() {
  SetPositionState(CardAnimationConfigs::Current().DefaultUndo.MAX_DURATION_OF_MOVING_CARD);
}

void SetStateCardAnimation::AddRotationTweens(float durationZ, float durationY) {
  AddTween(CardMoves::PropertyOf(card_, &BaseCard::RotationZ, &BaseCard::SetRotationZ), state_.rotationOfZ, durationZ);
  AddTween(CardMoves::PropertyOf(card_, &BaseCard::FlipRotationY, &BaseCard::SetFlipRotation), state_.rotationOfY, durationY);
}

void SetStateCardAnimation::SetRotationState() { AddRotationTweens(RotationDurationZ(), RotationDurationY()); }

void SetStateCardAnimation::Undo() {
  BaseAnimation::Undo();
  // A sequence left from an earlier call would go on driving the same card against the new one.
  sequence_.Kill();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  // Both flags must be set before the three steps below: AddTween reads tweened_ to choose between
  // tween and direct write, and sets hasSomeAnimation_.
  tweened_ = CardMoveAnimationsTweening();
  sequence_ = tweened_ ? Platform::Sequence::Create() : Platform::Sequence();
  hasSomeAnimation_ = false;
  SetScaleState();
  SetPositionState();
  SetRotationState();
  if (!tweened_ || !hasSomeAnimation_) {
    sequence_.Kill();
    AfterSequence();
    OnCompleted();
    return;
  }
  // The callback holds the animation weakly, so the sequence neither keeps it alive nor touches it
  // after its release. AfterSequence runs before OnCompleted, so whoever waits for the completion
  // finds the card in its final state.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  sequence_.OnComplete([self] {
    auto a = std::static_pointer_cast<SetStateCardAnimation>(self.lock());
    if (!a) return;
    a->AfterSequence();
    a->OnCompleted();
  });
  sequence_.Play();
}

void SetStateCardAnimation::Stop() { sequence_.Kill(); }

void SetStateCardAnimation::DoDestroy() {
  sequence_.Kill();
  BaseAnimation::DoDestroy();
  card_.reset();
}

// The same return with another upper limit; the duration is still the shorter of this limit and
// the usual one from PositionDuration.
void SetPositionCardAnimation::SetPositionState() {
  SetStateCardAnimation::SetPositionState(CardAnimationConfigs::Current().DefaultUndo.MAX_DURATION_OF_RETURN_BONUS_CARD);
}

// The turn takes a fixed time here, however far the card has to rotate.
void DropCardUndo::SetRotationState() { AddRotationTweens(kRotationSeconds, kRotationSeconds); }

void UndoAddingCardFromStreakAnimation::SetRotationState() {
  const float D = CardAnimationConfigs::Current().OpeningOfCard.Duration;
  const float y = card_->FlipRotationY();
  float duration = D * (state_.rotationOfY - y) / state_.rotationOfY;
  if (std::isnan(duration)) duration = D;
  duration = std::min(duration, D);
  // The z turn borrows the duration worked out for the flip, so both end together.
  AddRotationTweens(duration, duration);
}

void UndoAddingCardFromStreakAnimation::AfterSequence() {
  // The tween has changed just the angle; Close puts the card itself into the face-down state.
  if (CardMoves::Alive(card_)) card_->Close();
}

// ---- one card opens ----

OpenCardAnimation::OpenCardAnimation(CardPtr card, float delay, bool playSound, bool prepared)
    : card_(std::move(card)), delay_(delay), playSound_(playSound), clip_(prepared ? "PreparedOpen" : "Open") {
  if (card_) AddCardsAreAnimating(card_);
}

void OpenCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  // Touches stay off during the wait and the turn; FinishOpen gives them back if the card is
  // unlocked.
  card_->TouchDisable();
  // A timed wait even of 0 s: the card never opens in the frame in which the animation started.
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), Wait());
  // If the routine is not running there is nothing left to call BeginOpen, so the opening starts
  // here without its delay.
  if (!routine_.IsRunning()) BeginOpen();
}

Platform::Routine OpenCardAnimation::Wait() {
  // Keeps the animation alive across the wait, since BeginOpen uses it afterwards. What happened
  // meanwhile, such as completion or destruction, is checked there.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{delay_};
  BeginOpen();
}

// One handler serves both directions: the closing label of either clip ends here, and isUndo
// decides which face the card is left with.
void OpenCardAnimation::OnLabel(LabelsOfAnimation label) {
  if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
  if (isUndo)
    FinishClose();
  else
    FinishOpen();
}

void OpenCardAnimation::BeginOpen() {
  if (completed || IsDestroyed() || !CardMoves::Alive(card_)) return;
  auto* a = AuxiliaryCardAnimation::Of(*card_);
  card_->PrepareToOpen();
  // Without the clip no label would ever arrive, so the card is opened at once and the step
  // completes.
  if (!a || !a->State(clip_)) {
    FinishOpen();
    return;
  }
  auxiliary_ = Platform::SceneObject::HandleOf(a);
  subscription_ = a->onEvent.Subscribe([this](LabelsOfAnimation l) { OnLabel(l); });
  a->Drop();
  // The turn starts from the angle the card has now, so one that is already partly turned does not
  // jump back first.
  a->SetChannel(AuxiliaryCardAnimation::flip, card_->FlipRotationY(), BaseCard::ROTATION_OF_OPENED_STATE);
  a->Play(clip_);
  a->Show();
}

void OpenCardAnimation::FinishOpen() {
  // Opening can end through the label or the direct fallback; the guard keeps a second call from
  // changing the card or completing twice.
  if (completed) return;
  subscription_.Reset();
  if (auto* a = auxiliary_.get()) a->Hide();
  if (CardMoves::Alive(card_)) {
    card_->Open();
    if (card_->Unlocked()) card_->TouchEnable();
  }
  OnCompleted();
}

void OpenCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  auto* a = AuxiliaryCardAnimation::Of(*card_);
  Platform::ClipState* open = a ? a->State(clip_) : nullptr;
  Platform::ClipState* close = a ? a->State("Close") : nullptr;
  // Opening counts as begun when the card is face up or its clip has left time 0. A card still
  // waiting out its delay has not begun, so it is set face down directly, without the closing
  // clip.
  const bool began = card_->IsOpen() || (open && open->time() != 0);
  if (!began || !a || !close) {
    FinishClose();
    return;
  }
  a->StopClips();
  const float time = open && open->time() > 0 ? open->length() - open->time() : 0.0f;
  auxiliary_ = Platform::SceneObject::HandleOf(a);
  subscription_ = a->onEvent.Subscribe([this](LabelsOfAnimation l) { OnLabel(l); });
  a->Drop();
  a->SetChannel(AuxiliaryCardAnimation::flip, card_->FlipRotationY(), BaseCard::ROTATION_OF_CLOSED_STATE);
  a->Play("Close", SPEED_OF_UNDO_OPEN_ANIMATION1, time);
  a->Show();
}

void OpenCardAnimation::FinishClose() {
  if (completed) return;
  subscription_.Reset();
  if (auto* a = auxiliary_.get()) a->Hide();
  if (CardMoves::Alive(card_)) {
    card_->Close();
    // Touch depends on the lock, not on the face: an unlocked card becomes touchable even though
    // it has just been closed.
    if (card_->Unlocked()) card_->TouchEnable();
  }
  OnCompleted();
}

void OpenCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  subscription_.Reset();
  routine_.Stop();
}

// Takes the card straight to the end of the current direction: closed on undo, open for a forward
// step that is unfinished. It then restores place and touch, but does not report completion.
void OpenCardAnimation::Interrupt() {
  if (!CardMoves::Alive(card_)) return;
  if (isUndo)
    card_->Close();
  else if (!completed)
    card_->Open();
  if (auto* a = auxiliary_.get()) a->Hide();
  CardMoves::PutInPlace(card_);
  TouchByLock(card_);
}

void OpenCardAnimation::DoDestroy() {
  // The label subscription captures a bare this, so it has to go before the animation does.
  subscription_.Reset();
  routine_.Stop();
  BaseCardAnimation::DoDestroy();
  card_.reset();
}

// ---- several cards open ----

OpenCardsAnimation::OpenCardsAnimation(CardList cards, bool orderByIndex, bool playSound, bool prepared)
    : cards_(std::move(cards)), orderByIndex_(orderByIndex), playSound_(playSound), prepared_(prepared) {}

OpenCardsAnimation::OpenCardsAnimation(CardList cards, std::vector<int32_t> delayedCardsId, float commonDelay, bool playSound,
                                       bool prepared)
    : cards_(std::move(cards)),
      playSound_(playSound),
      prepared_(prepared),
      delayedCardsId_(std::move(delayedCardsId)),
      commonDelay_(commonDelay) {}

void OpenCardsAnimation::AllDone() {
  // The completion may lead the owner to let this animation go: it stays alive to the end here.
  const auto self = shared_from_this();
  // The subscription is dropped first, so destroying the children below cannot lead back into this
  // method.
  childrenDone_.Reset();
  OnCompleted();
  // The list is emptied before the children are destroyed, so a Stop reached meanwhile finds
  // nothing left to destroy again.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
}

void OpenCardsAnimation::OnInitialStart() {
  const float step = CardAnimationConfigs::Current().OpeningOfCard.Delay;
  for (const auto& card : cards_) {
    if (!CardMoves::Alive(card)) continue;
    float delay = orderByIndex_ && card->Model() ? step * static_cast<float>(card->Model()->openIndex) : 0.0f;
    // A listed id replaces the index delay instead of adding to it. With a step of 0.1, openIndex
    // 3 waits 0.3 seconds when ordered by index, but a listed card with a common delay of 1 waits
    // 1 second.
    if (delayedCardsId_ && card->Model() &&
        std::find(delayedCardsId_->begin(), delayedCardsId_->end(), card->Model()->id) != delayedCardsId_->end())
      delay = commonDelay_;
    auto child = std::make_shared<OpenCardAnimation>(card, delay, playSound_, prepared_);
    children_.push_back(child);
    WaitComplete(child);
  }
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] { AllDone(); });
  // A child may complete inside Start and so trigger AllDone, which empties children_; the copy
  // keeps the loop valid and the children alive.
  const auto list = children_;
  for (const auto& c : list) c->Start();
}

void OpenCardsAnimation::Undo() {
  BaseAnimation::Undo();
  for (const auto& card : cards_) {
    if (!CardMoves::Alive(card)) continue;
    // Fresh children are used for the undo, without delay or sound. They were never started, so
    // whether there is a turn to reverse is read from the card and its clip, not from the earlier
    // child.
    auto child = std::make_shared<OpenCardAnimation>(card, 0.0f, false, false);
    children_.push_back(child);
    WaitComplete(child);
  }
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] { AllDone(); });
  const auto list = children_;
  for (const auto& c : list) c->Undo();
}

// The children are destroyed, not paused: Undo builds its own, so nothing needs the old ones
// again.
void OpenCardsAnimation::Stop() {
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
}

void OpenCardsAnimation::Interrupt() {
  if (completed) return;
  for (auto& c : children_) c->Interrupt();
}

void OpenCardsAnimation::DoDestroy() {
  // Comes first, so that nothing during the rest of the teardown can reach AllDone.
  childrenDone_.Reset();
  BaseCardAnimation::DoDestroy();
  cards_.clear();
}

// ---- the drop flight ----

DropCardAnimation::DropCardAnimation(CardPtr card, Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers,
                                     Platform::Camera* camera, int32_t droppedCardNum)
    : card_(std::move(card)),
      layers_(std::move(layers)),
      camera_(camera),
      droppedCardNum_(droppedCardNum),
      originalPosition_(originalPosition) {
  if (card_) AddCardsAreAnimating(card_);
  TakeAuxiliary(card_);
}

float DropCardAnimation::ApexWorldY(Platform::Vector3 start) const { return DropApexWorldY(camera_, start); }

float DropApexWorldY(Platform::Camera* camera, Platform::Vector3 start) {
  const auto& config = CardAnimationConfigs::Current().dropCardAnimationConfig;
  if (!camera) camera = Platform::Camera::main();
  if (!camera || camera->pixelHeight() <= 0) {
    // Without a camera the jump is measured on a field 10 units high centred on the origin.
    const float H = 10.0f;
    // The fallback shifts the field so that its bottom is 0 and shifts the result back: a start at
    // y = -2 is measured as 3 of 10, and an apex of 6 comes back as 1.
    return DropApexScreenY(start.y + H / 2, H, config) - H / 2;
  }
  const Platform::Vector3 s = camera->WorldToScreenPoint(start);
  const float apex = DropApexScreenY(s.y, static_cast<float>(camera->pixelHeight()), config);
  // The start point's depth is reused because, with a perspective camera, the same screen height
  // means a different world height at another depth.
  return camera->ScreenToWorldPoint(Platform::Vector3(0, apex, s.z)).y;
}

void DropCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  // It flies above the field; the open deck takes it in when the pile settles.
  CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  card_->TouchDisable();
  // The drop's sound climbs with the card's number in the run.
  DialogSounds::Play(SoundHelper::GetCardTakeSoundKey(droppedCardNum_));
  const Platform::Vector3 start = card_->WorldPosition();
  const Platform::Vector3 end = layers_->openDeck->origin;
  // Opens a pair that OnAnimationCompleted closes on landing; an interrupted drop or an undo takes
  // the card out through RemoveCardOpenDeck instead.
  openDeckKeeper_.StartFlyingAnimationForCard(card_);
  CardMoves::HideIconOnDrop(card_);
  auto* a = Aux();
  // With no player or no clip the card lands immediately, with the same final pose as after a
  // flight.
  if (!a || !a->State(FlightClip())) {
    OnAnimationCompleted();
    return;
  }
  a->Drop();
  SetFlightTracks(*a, start, end);
  Listen(a);
  a->Play(FlightClip());
  a->Show();
}

// Height and depth are each flown in two stages: y from the start to the apex and then to the
// deck, z from the field to zDistance and then to the deck. The second stage begins at the value
// where the first ends, so there is no jump between them.
void DropCardAnimation::SetFlightTracks(AuxiliaryCardAnimation& a, Platform::Vector3 start, Platform::Vector3 end) {
  const auto& config = CardAnimationConfigs::Current().dropCardAnimationConfig;
  const float apex = ApexWorldY(start);
  const float fieldZ = layers_->field ? layers_->field->origin.z : 0.0f;
  a.SetChannel(AuxiliaryCardAnimation::positionX, start.x, end.x);
  a.SetChannel(AuxiliaryCardAnimation::positionZ, fieldZ, config.zDistance);
  a.SetChannel(AuxiliaryCardAnimation::extraPositionZ, config.zDistance, end.z);
  a.SetChannel(AuxiliaryCardAnimation::positionY, start.y, apex);
  a.SetChannel(AuxiliaryCardAnimation::extraPositionY, apex, end.y);
  const float z = card_->RotationZ();
  a.SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(card_->RotationX(), 0, z),
               Platform::Vector3(0, 0, DropEndRotation(z, start.x > end.x)));
}

void DropCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  // The undo reports through its own child, so a late clip label must not land the card on the
  // open deck again.
  if (isUndo || completed) return;
  if (!CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) return;
  Clear();
  if (auto* a = Aux()) a->Drop();
  OnAnimationCompleted();
}

void DropCardAnimation::OnAnimationCompleted() {
  if (CardMoves::Alive(card_) && layers_) {
    // The exact pose is written here because the flight may end a whole turn or a fraction of a
    // degree away from 0, and because this path also runs when no clip was played.
    CardMoves::SetWorldPosition(card_, layers_->openDeck->origin);
    card_->SetRotationZ(0);
    card_->SetRotationX(0);
    card_->SetFlipRotation(BaseCard::ROTATION_OF_OPENED_STATE);
  }
  openDeckKeeper_.CompleteFlyingAnimationForCard(card_);
  OnCompleted();
}

void DropCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  card_->Show();
  // The card returns in the overlay, above the field, and goes back to its own layer after the
  // flight.
  CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  openDeckKeeper_.RemoveCardOpenDeck(card_);
  // A card back on the field shows itself even when the open deck hid it.
  card_->Show();
  CardMoves::ShowIconOnUndo(card_);
  const auto& model = card_->Model();
  const bool open = card_->IsOpen();
  // The target comes from the card's model and the position saved at construction, while the face
  // is the one the card has now, so a card that lay face down returns face down.
  CardState state(open ? BaseCard::ROTATION_OF_OPENED_STATE : BaseCard::ROTATION_OF_CLOSED_STATE, model ? model->rotation : 0.0f,
                  originalPosition_, model ? model->scale : 1.0f, true);
  auto child = std::make_shared<DropCardUndo>(card_, state);
  undoChild_ = child;
  WaitComplete(child);
  // Subscribed before the child's Undo, which completes inside that call when tweening is off.
  undoDone_ = OnChildrenAnimationCompleted.Subscribe([this] {
    undoDone_.Reset();
    if (CardMoves::Alive(card_) && card_->Model() && layers_) {
      // If the layer cannot be found, the card stays in the overlay and the undo still completes.
      if (auto layer = layers_->GetCardsLayer(card_->Model()->layerId)) {
        CardMoves::Reparent(card_, layer);
        if (layer->model()) card_->SetOrderIndex(layer->model()->CardsSortingOrder());
      }
    }
    OnCompleted();
  });
  child->Undo();
}

void DropCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  // A drop or return that has ended no longer drives the card: its queue destroys it at once, while
  // another step may already play a clip on the same card (the undo of the card that had opened it
  // turns it face down), and stopping that clip would leave the other step waiting for ever.
  if (auto* a = Aux(); a && !completed) {
    a->StopClips();
    a->Drop();
  }
  Clear();
  undoDone_.Reset();
  if (undoChild_) {
    // Moved out before it is destroyed, so a nested Stop finds no child left.
    auto child = std::move(undoChild_);
    child->Destroy();
  }
}

void DropCardAnimation::Interrupt() {
  // A drop that has landed keeps its card in the open deck; an unfinished one gives it up. The
  // card's position is left alone.
  if (!completed && !isUndo) openDeckKeeper_.RemoveCardOpenDeck(card_);
}

void DropCardAnimation::DoDestroy() {
  ManagedCardAnimation::DoDestroy();
  Clear();
  card_.reset();
  layers_.reset();
  undoChild_.reset();
}

// ---- a move, then the cards it opened ----

void StartAlongside(BaseAnimation& parent, std::shared_ptr<BaseAnimation> first, std::shared_ptr<BaseAnimation> second) {
  // Both are registered before either starts; otherwise a first child that completes inside Start
  // would complete the parent without the second.
  parent.WaitComplete(first);
  parent.WaitComplete(second);
  first->Start();
  // The first child's start can lead to the parent's destruction, and then the second must not
  // begin.
  if (!parent.IsDestroyed()) second->Start();
}

// A derived constructor must fill move_ and open_: starting and undoing call them without a null
// check.
MoveAndOpenAnimation::MoveAndOpenAnimation(CardPtr card, CardList openedCards, bool undoWaitsForOpening)
    : card_(std::move(card)), opened_(std::move(openedCards)), undoWaitsForOpening_(undoWaitsForOpening) {
  if (card_) AddCardsAreAnimating(card_);
  AddCardsAreAnimating(opened_);
}

void MoveAndOpenAnimation::StartTogether() {
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  StartAlongside(*this, move_, open_);
}

void MoveAndOpenAnimation::Undo() {
  BaseAnimation::Undo();
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    AfterUndo();
    OnCompleted();
  });
  WaitComplete(move_);
  // Without this wait the undo completes as soon as the move is back, even if the opened cards are
  // still turning.
  if (undoWaitsForOpening_) WaitComplete(open_);
  // Undoing the move may lead to DoDestroy, which clears the members; the local copies keep both
  // parts valid until the end of this method.
  auto move = move_;
  auto open = open_;
  move->Undo();
  if (!IsDestroyed()) open->Undo();
}

void MoveAndOpenAnimation::Stop() {
  // Dropped before the parts are stopped, so nothing they report on the way can complete the pair.
  done_.Reset();
  if (move_) move_->Stop();
  if (open_) open_->Stop();
}

void MoveAndOpenAnimation::Interrupt() {
  if (completed) return;
  if (move_) move_->Interrupt();
  if (open_) open_->Interrupt();
}

void MoveAndOpenAnimation::DoDestroy() {
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  if (move_) move_->Destroy();
  if (open_) open_->Destroy();
  move_.reset();
  open_.reset();
  card_.reset();
  opened_.clear();
}

// ---- drop and open ----

DropAndOpenCardAnimation::DropAndOpenCardAnimation(CardPtr card, Platform::Vector3 originalPosition, CardList openedCards,
                                                   std::shared_ptr<Layers> layers, int32_t droppedCardAmount,
                                                   Platform::Camera* camera, Platform::Vector3 extraPosition,
                                                   std::vector<int32_t> delayedCardIds, float delay)
    : MoveAndOpenAnimation(card, openedCards, true) {
  // An extra position of exactly zero selects the plain drop; one non-zero component is enough to
  // select the flight through the lock.
  if (extraPosition.x == 0 && extraPosition.y == 0 && extraPosition.z == 0)
    move_ = std::make_shared<DropCardAnimation>(card, originalPosition, std::move(layers), camera, droppedCardAmount);
  else
    move_ = std::make_shared<DropCardThroughLockAnimation>(card, originalPosition, std::move(layers), camera, extraPosition,
                                                           droppedCardAmount);
  // With no listed ids the delay argument is not used, and the openings start together with the
  // drop.
  if (delayedCardIds.empty())
    open_ = std::make_shared<OpenCardsAnimation>(openedCards, false, false, false);
  else
    open_ = std::make_shared<OpenCardsAnimation>(openedCards, std::move(delayedCardIds), delay, false, false);
}

DropAndOpenCardAnimation::DropAndOpenCardAnimation(CardPtr card, std::shared_ptr<BaseAnimation> drop, CardList openedCards)
    : MoveAndOpenAnimation(card, openedCards, true) {
  move_ = std::move(drop);
  open_ = std::make_shared<OpenCardsAnimation>(openedCards, false, false, false);
}

void DropAndOpenCardAnimation::OnInitialStart() { StartTogether(); }

void DropAndOpenCardAnimation::AfterUndo() {
  // Just the dropped card needs its touch restored here; the opened ones get theirs from their own
  // closing step. Afterwards both it and they are put back in place.
  if (CardMoves::Alive(card_) && card_->Unlocked()) card_->TouchEnable();
  CardMoves::PutInPlace(card_);
  for (const auto& c : opened_) CardMoves::PutInPlace(c);
}

}  // namespace Tillbrook::Game
