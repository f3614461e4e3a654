/*
 * Adds each card kind's own step to the base card's opening, closing and value handling; overrides
 * mostly call their parent's version as well. Bomb explosions and rank flips can outlast the call
 * that starts them, so the card keeps their state and a later FinishExplosion or FlipEnded settles
 * it.
 */
#include "game/table/Cards.h"

#include <string>

#include "core/RoutineManager.h"
#include "platform/engine/Routine.h"

namespace Tillbrook::Game {

void RegularCard::Open() {
  BaseCard::Open();
  SetFlipRotationY(ROTATION_OF_OPENED_STATE);
}

void RegularCard::Close() {
  BaseCard::Close();
  SetFlipRotationY(ROTATION_OF_CLOSED_STATE);
}

void BaseMechanicsCard::PrepareToOpen() {
  RegularCard::PrepareToOpen();
  PlayDecorClip(DEFAULT_STATE);
}

void BombCard::Open() {
  RegularCard::Open();
  ShowDecor();
}

void BombCard::ChangeValue(int32_t newValue) {
  PlayDecorClip(CHANGE_BOMB_CARD_VALUE);
  shownCounter_ = newValue;
}

namespace {
// One frame for the clip to start, then until the decoration no longer plays (it has no clip of
// its own here, so the explosion has ended by then).
Platform::Routine WaitForExplosion(std::weak_ptr<BaseCard> weak) {
  co_await Platform::NextFrame{};
  // The routine holds only a weak reference, so it does not keep the card in memory; the card may
  // be gone or destroyed after the wait.
  auto card = std::dynamic_pointer_cast<BombCard>(weak.lock());
  if (card && card->IsAlive()) card->FinishExplosion();
}
}  // namespace

void BombCard::Explode(std::function<void(BombCard&)> callback, RoutineManager* host) {
  onAnimationComplete_ = std::move(callback);
  // Nothing sets this back: Exploding() stays true after the explosion ends or is cancelled.
  exploding_ = true;
  PlayDecorClip(EXPLODE_BOMB_CARD);
  if (host)
    host->StartRoutineOnHost(WaitForExplosion(weak_from_this()));
  else
    FinishExplosion();
}

void BombCard::FinishExplosion() {
  // The member is emptied before the call, so a second finish does nothing and the callback may
  // itself change the stored one.
  auto callback = std::move(onAnimationComplete_);
  onAnimationComplete_ = nullptr;
  if (callback) callback(*this);
}

void BombCard::Destroy() {
  onAnimationComplete_ = nullptr;
  BaseMechanicsCard::Destroy();
}

void MultirankCard::HoldFace() {
  // The first hold wins, so several steps in a row still show the rank from before them all. This
  // keeps the pointer, not a copy: a step must give the model a new value object, because changing
  // the old one in place would change the held face too.
  if (!heldFace_ && Model()) heldFace_ = Model()->cardValue;
}

void MultirankCard::StartFlip(Flip flip) {
  // Nobody plays flips for this card: the face follows the value at once.
  if (FlipStarted.Empty() || !IsActive()) {
    // With earlier flips still running the hold stays, and the last FlipEnded releases it.
    if (flips_ == 0) heldFace_.reset();
    return;
  }
  // Counted before the event: a listener that calls FlipEnded at once takes the count from 1 back
  // to 0 and frees the face. Counting afterwards would leave it at 1 with the face held.
  ++flips_;
  FlipStarted.Invoke(std::move(flip));
}

void MultirankCard::FlipEnded() {
  if (flips_ > 0) --flips_;
  if (flips_ == 0) heldFace_.reset();
}

CardValuePtr MultirankCard::FaceValue() const {
  if (heldFace_) return heldFace_;
  return Model() ? Model()->cardValue : nullptr;
}

void BonusCard::Open() {
  BaseCard::Open();
  SetFlipRotationY(ROTATION_OF_CLOSED_STATE);
}

void BonusCard::Close() {
  BaseCard::Close();
  SetFlipRotationY(ROTATION_OF_CLOSED_STATE);
}

void BonusCard::UpdateView() { SetCardsCount(Model() ? Model()->features.hasAdditionalCards : 0); }

void BonusCard::SetCardsCount(int32_t count) {
  if (count == shownCount_) return;
  shownCount_ = count;
}

void KeylockCard::DefineComponents() {
  if (const auto& model = Model()) {
    FeatureInfo used;
    used.hasNotNeighborActionOverride = true;
    model->features.UsedByFeature = used;
  }
  BaseMechanicsCard::DefineComponents();
}

void KeylockCard::SetCardValue(CardValuePtr) { BaseCard::SetCardValue(std::make_shared<CardValueModel>()); }

void NetCard::LockByNet(CardModel& model) {
  model.features.Lock(Mechanics::NET_CARD);
  FeatureInfo net;
  net.MechanicsType = Mechanics::NET_CARD;
  model.features.LockedByFeature = net;
}

void NetCard::SetCardValue(CardValuePtr cardValue) {
  if (const auto& model = Model()) LockByNet(*model);
  BaseMechanicsCard::SetCardValue(std::move(cardValue));
}

namespace {
void MakeOnlySuit(CardValueModel& value) {
  value.rank = CARD_RANK::NONE;
  value.rule = OnlySuiteCardValueRule::Instance();
}
}  // namespace

void OnlySuitCard::DefineComponents() {
  if (const auto& model = Model()) {
    if (!model->cardValue) model->cardValue = std::make_shared<CardValueModel>();
    MakeOnlySuit(*model->cardValue);
    model->cardValue->SetAccordingColor();
  }
  RegularCard::DefineComponents();
}

void OnlySuitCard::SetCardValue(CardValuePtr cardValue) {
  // Changes the caller's shared object, not a copy: every holder of that value sees its rank
  // become NONE.
  if (cardValue) MakeOnlySuit(*cardValue);
  RegularCard::SetCardValue(std::move(cardValue));
}

DummyBaseCard::DummyBaseCard() {
  MarkAbsent();
  SetModel(std::make_shared<CardModel>(0));
}

}  // namespace Tillbrook::Game
