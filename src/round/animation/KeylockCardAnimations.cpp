/*
 * Builds the card animations of an OPEN_KEYLOCK action and registers two makers for it, one
 * animated and one done at once. The composite steps announce their children with WaitComplete,
 * start them, and go on when OnChildrenAnimationCompleted fires; done_ holds the subscription of
 * the current phase. The child steps run a clip on their card and finish on its
 * ANIMATION_COMPLETED label. Children are announced before they start, because one whose card or
 * clip is missing completes inside its own Start.
 */
#include "round/animation/KeylockCardAnimations.h"

#include <cmath>

#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/Layers.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/CardStepTools.h"
#include "round/animation/CardSteps.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {

// A single turn is taken off or added, so 270 becomes -90 and -190 becomes 170. The input has to
// lie within 540 degrees of zero for the result to fall in the half turn: 900 gives 540.
float KeylockHalfTurn(float degrees) {
  float z = degrees;
  if (z > 180.0f) z -= 360.0f;
  if (z < -180.0f) z += 360.0f;
  return z;
}

namespace {

float KeylockCardAnimationsFieldZ(const std::shared_ptr<Layers>& layers) {
  return layers && layers->field ? layers->field->origin.z : 0.0f;
}

void UprightInLayout(const CardPtr& card) {
  if (CardMoves::Alive(card) && card->Model()) card->SetRotationZ(card->Model()->rotation);
}

}  // namespace

// ---- the key's flight ----

FlyingKeyKeylockAnimation::FlyingKeyKeylockAnimation(CardPtr key, std::shared_ptr<Layers> layers, const CardPtr& lock,
                                                     int32_t /*droppedCardNum*/)
    : card_(std::move(key)), layers_(std::move(layers)) {
  // Where the lock lies now: the key lands on it whatever happens to the lock afterwards.
  if (CardMoves::Alive(lock)) {
    endPosition_ = lock->WorldPosition();
    endRotation_ = lock->RotationZ();
  }
  if (card_) AddCardsAreAnimating(card_);
  TakeAuxiliary(card_);
}

void FlyingKeyKeylockAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_)) {
    // Completing here lets a waiting parent go on to its next phase instead of hanging on a card
    // that is gone.
    OnCompleted();
    return;
  }
  // It flies above the field to its lock, over the cards on its way; its vanishing puts it in the
  // cloud and an undo back in its layer.
  if (layers_ && layers_->overlay) CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(orderKeeper_.GetKeylockCardOrderInLayer() + 1);
  card_->ShowAllParts();
  card_->TouchDisable();
  auto* a = Aux();
  if (!a || !a->State(kClip)) {
    Finish();
    return;
  }
  a->Drop();
  Platform::Vector3 start = card_->WorldPosition();
  start.z = KeylockCardAnimationsFieldZ(layers_);
  SetAuxiliaryAnimationParameters(start, endPosition_);
  // Both angles are folded so that near zero the key takes the short way: from 350 to 10 the
  // channel gets -10 to 10, a turn of 20 degrees instead of 340 back.
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(card_->RotationX(), 0, KeylockHalfTurn(card_->RotationZ())),
                Platform::Vector3(0, 0, KeylockHalfTurn(endRotation_)));
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void FlyingKeyKeylockAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

void FlyingKeyKeylockAnimation::Finish() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Drop();
  // The key stays on the lock: both vanish from there.
  if (CardMoves::Alive(card_)) {
    CardMoves::SetWorldPosition(card_, endPosition_);
    card_->SetRotationZ(endRotation_);
  }
  OnCompleted();
}

// Halts the clip where it is: unlike Finish, it neither puts the key on the lock nor calls
// OnCompleted itself.
void FlyingKeyKeylockAnimation::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  if (auto* a = Aux()) {
    a->StopClips();
    a->Drop();
  }
}

void FlyingKeyKeylockAnimation::DoDestroy() {
  Clear();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

// ---- a keylock card vanishes ----

KeylockCardDisappearAnimation::KeylockCardDisappearAnimation(CardPtr card, std::shared_ptr<Layers> layers,
                                                             Platform::Vector3 originalPosition)
    : card_(std::move(card)), layers_(std::move(layers)), originalPosition_(originalPosition) {
  if (card_) AddCardsAreAnimating(card_);
  TakeAuxiliary(card_);
}

void KeylockCardDisappearAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  card_->TouchDisable();
  auto* a = Aux();
  if (!a || !a->State(kClip)) {
    Vanish();
    return;
  }
  a->Drop();
  const float z = KeylockCardAnimationsFieldZ(layers_);
  // Start and end are the same depth, so this channel holds Z still while the card shrinks.
  a->SetChannel(AuxiliaryCardAnimation::positionZ, Platform::Vector3(z, 0, 0), Platform::Vector3(z, 0, 0));
  // The clip shrinks the card to nothing where it lies.
  a->SetChannel(AuxiliaryCardAnimation::scale, card_->Scale(), 0.0f);
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void KeylockCardDisappearAnimation::OnGotSubscriptionEvent(const std::string& label) {
  // An end label that comes in after Undo has begun must not hide the card that is being brought
  // back.
  if (isUndo || completed) return;
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Vanish();
}

void KeylockCardDisappearAnimation::Vanish() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Drop();
  if (CardMoves::Alive(card_)) {
    card_->Hide();
    if (layers_ && layers_->cloud) CardMoves::Reparent(card_, layers_->cloud);
    // The clip took the scale down to 0; it is set back to 1 so that Undo starts from a card that
    // has a size.
    card_->SetScale(1.0f);
  }
  OnCompleted();
}

// Shows the card again and lets a DropCardUndo child carry it to originalPosition_; the layer, its
// order and the touch follow only when that child has ended.
void KeylockCardDisappearAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  card_->Show();
  card_->SetOrderIndex(orderKeeper_.GetKeylockCardOrderInLayer());
  const auto& model = card_->Model();
  // The side is the one the card shows now, while rotation and scale come from the model, or are 0
  // and 1 without one.
  CardState state(card_->IsOpen() ? BaseCard::ROTATION_OF_OPENED_STATE : BaseCard::ROTATION_OF_CLOSED_STATE,
                  model ? model->rotation : 0.0f, originalPosition_, model ? model->scale : 1.0f, true);
  auto child = std::make_shared<DropCardUndo>(card_, state);
  undoChild_ = child;
  WaitComplete(child);
  undoDone_ = OnChildrenAnimationCompleted.Subscribe([this] {
    undoDone_.Reset();
    if (CardMoves::Alive(card_) && card_->Model() && layers_) {
      // If the model's layer is not found, the card stays under its present parent but still takes
      // touch.
      if (auto layer = layers_->GetCardsLayer(card_->Model()->layerId)) {
        CardMoves::Reparent(card_, layer);
        if (layer->model()) card_->SetOrderIndex(layer->model()->CardsSortingOrder());
      }
      card_->TouchEnable();
    }
    OnCompleted();
  });
  child->Undo();
}

void KeylockCardDisappearAnimation::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  undoDone_.Reset();
  if (auto* a = Aux()) {
    a->StopClips();
    a->Drop();
  }
}

void KeylockCardDisappearAnimation::DoDestroy() {
  Clear();
  undoDone_.Reset();
  ManagedCardAnimation::DoDestroy();
  if (undoChild_) undoChild_->Destroy();
  undoChild_.reset();
  card_.reset();
  layers_.reset();
}

// ---- key, lock and the cards under them ----

DropKeylockAndKeyAndOpenAnimation::DropKeylockAndKeyAndOpenAnimation(CardList keylock, Platform::Vector3 originalKeyPosition,
                                                                     Platform::Vector3 originalLockPosition, CardList openedCards,
                                                                     std::shared_ptr<Layers> layers, int32_t droppedCardAmount)
    : key_(keylock.size() > 0 ? keylock[0] : nullptr), lock_(keylock.size() > 1 ? keylock[1] : nullptr), opened_(openedCards) {
  flyingKey_ = std::make_shared<FlyingKeyKeylockAnimation>(key_, layers, lock_, droppedCardAmount);
  disappearKey_ = std::make_shared<KeylockCardDisappearAnimation>(key_, layers, originalKeyPosition);
  disappearLock_ = std::make_shared<KeylockCardDisappearAnimation>(lock_, layers, originalLockPosition);
  // opened_ already holds its own copy, which Undo needs, so the list can be moved away here.
  open_ = std::make_shared<OpenCardsAnimation>(std::move(openedCards), false, false, false);
  for (const auto& c : {key_, lock_})
    if (c) AddCardsAreAnimating(c);
  AddCardsAreAnimating(opened_);
}

// In playing order, which matters to Interrupt. The entries are null after DoDestroy, so the loops
// over them check each one.
std::vector<std::shared_ptr<BaseAnimation>> DropKeylockAndKeyAndOpenAnimation::Children() const {
  return {flyingKey_, disappearKey_, disappearLock_, open_};
}

void DropKeylockAndKeyAndOpenAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    // Reset first, because AfterFlight stores the next phase's subscription in done_.
    done_.Reset();
    AfterFlight();
  });
  WaitComplete(flyingKey_);
  // The local reference keeps the child alive through its Start, which can complete at once and
  // lead to a DoDestroy that clears flyingKey_.
  auto flight = flyingKey_;
  flight->Start();
}

void DropKeylockAndKeyAndOpenAnimation::AfterFlight() {
  if (IsDestroyed()) return;
  DialogSounds::Play(SoundKey::MechanicKeylockUnlock);
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  // All three are announced before the first starts; otherwise a key that vanishes at once would
  // end the phase with the lock and the cards still to come.
  WaitComplete(disappearKey_);
  WaitComplete(disappearLock_);
  WaitComplete(open_);
  auto key = disappearKey_;
  auto lock = disappearLock_;
  auto open = open_;
  key->Start();
  if (!IsDestroyed()) lock->Start();
  if (!IsDestroyed()) open->Start();
}

// Only the two vanishing steps are waited for. The flight has no part in it, as each of them
// brings its card back to its own original position.
void DropKeylockAndKeyAndOpenAnimation::Undo() {
  BaseAnimation::Undo();
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    for (const auto& c : {key_, lock_})
      if (CardMoves::Alive(c) && c->Unlocked()) c->TouchEnable();
    // The turn of these cards is not waited for, so their rotation is set from the model here,
    // whatever the turn has reached.
    for (const auto& c : opened_) UprightInLayout(c);
    OnCompleted();
  });
  WaitComplete(disappearKey_);
  WaitComplete(disappearLock_);
  auto key = disappearKey_;
  auto lock = disappearLock_;
  auto open = open_;
  key->Undo();
  if (!IsDestroyed()) lock->Undo();
  // The cards turn down as the key and the lock come back; nothing waits for them.
  if (!IsDestroyed()) open->Undo();
}

void DropKeylockAndKeyAndOpenAnimation::Stop() {
  // Dropped first, so that a child completing inside its Stop can't start the next phase.
  done_.Reset();
  for (const auto& c : Children())
    if (c) c->Stop();
}

// Keeps done_, unlike Stop: if interrupting the flight completes it, AfterFlight starts the other
// three, and the loop then reaches them in turn.
void DropKeylockAndKeyAndOpenAnimation::Interrupt() {
  if (completed) return;
  for (const auto& c : Children())
    if (c) c->Interrupt();
}

void DropKeylockAndKeyAndOpenAnimation::DoDestroy() {
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  for (const auto& c : Children())
    if (c) c->Destroy();
  flyingKey_.reset();
  disappearKey_.reset();
  disappearLock_.reset();
  open_.reset();
  key_.reset();
  lock_.reset();
  opened_.clear();
}

// ---- a lone keylock card ----

DropKeylockAndOpenAnimation::DropKeylockAndOpenAnimation(CardPtr keylock, Platform::Vector3 originalPosition,
                                                         CardList openedCards, std::shared_ptr<Layers> layers)
    // The cards turn down as the card comes back; the undo does not wait for them.
    : MoveAndOpenAnimation(keylock, openedCards, false) {
  move_ = std::make_shared<KeylockCardDisappearAnimation>(card_, std::move(layers), originalPosition);
  open_ = std::make_shared<OpenCardsAnimation>(std::move(openedCards), false, false, false);
}

// Two phases share done_: the end of the vanishing starts the opening, and the end of the opening
// completes the step. With no flight before it, the sound comes at once.
void DropKeylockAndOpenAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  DialogSounds::Play(SoundKey::MechanicKeylockUnlock);
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    // Its cards open only once the card has gone.
    done_ = OnChildrenAnimationCompleted.Subscribe([this] {
      done_.Reset();
      OnCompleted();
    });
    WaitComplete(open_);
    auto open = open_;
    open->Start();
  });
  WaitComplete(move_);
  auto disappear = move_;
  disappear->Start();
}

void DropKeylockAndOpenAnimation::AfterUndo() {
  for (const auto& c : opened_) CardMoves::PutInPlace(c);
}

namespace {

using AnimationPtr = std::shared_ptr<BaseAnimation>;
using namespace CardStepTools;
using CardMoves::Alive;

AnimationPtr OpenKeylockStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  if (const auto* data = action->DataAs<KeylockAnimationData>(); data && data->Cards.size() >= 2)
    return std::make_shared<DropKeylockAndKeyAndOpenAnimation>(data->Cards, data->originalKeyPosition, data->originalLockPosition,
                                                               opened, p.layers, p.ChainLength());
  // A remover's lone keylock card vanishes where it lies.
  if (const CardPtr card = action->GetFirstCard()) {
    // Its undo brings it back to its place in the layout, wherever it has been taken since.
    Platform::Vector3 place = card->WorldPosition();
    // The layer turns the model's x and y into a world position; without a model, layers or that
    // layer, the card's present position is used.
    if (const auto& model = card->Model(); model && p.layers)
      if (auto layer = p.layers->GetCardsLayer(model->layerId)) place = layer->ToWorld(Platform::Vector3(model->x, model->y, 0));
    return std::make_shared<DropKeylockAndOpenAnimation>(card, place, opened, p.layers);
  }
  return nullptr;
}

AnimationPtr OpenKeylockAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  // The key and the lock it opened (a booster's removal takes a lone keylock card) leave for the
  // cloud; the cards they covered open.
  CardList gone;
  // Unlike the animated step, this takes the data's cards however many there are; the action's
  // first card counts only when there is no such data.
  if (const auto* data = action->DataAs<KeylockAnimationData>())
    gone = data->Cards;
  else if (const CardPtr card = action->GetFirstCard())
    gone.push_back(card);
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  // The undo effect holds the layers weakly, so keeping the step for a later undo does not keep
  // them alive.
  std::weak_ptr<Layers> layers = p.layers;
  NextFrameAnimation::Effects e;
  e.onStart = [gone] {
    for (const auto& c : gone)
      if (Alive(c)) c->TouchDisable();
  };
  e.onEnd = [gone, opened] {
    for (const auto& c : gone)
      if (Alive(c)) c->Hide();
    OpenCards(opened);
  };
  e.onUndoEnd = [gone, opened, layers] {
    for (const auto& c : gone) {
      // Each card is put back on its layer before it can take touch, and a card that is still
      // locked is given none here.
      PutOnLayer(c, layers);
      if (Alive(c) && c->Unlocked()) c->TouchEnable();
    }
    CloseCards(opened);
  };
  return Placing(Join(gone, opened), std::move(e), p);
}

const CardSteps::Registration kKeylockStep(MechanicActionTypes::OPEN_KEYLOCK, OpenKeylockStep);
const InstantCardSteps::Registration kKeylockStandIn(MechanicActionTypes::OPEN_KEYLOCK, OpenKeylockAtOnce);

}  // namespace

}  // namespace Tillbrook::Game

// Nothing refers to the two registration objects by name; they work through their constructors at
// load time, so this unit has to stay linked in.
TB_KEEP_UNIT(KeylockCardSteps)
