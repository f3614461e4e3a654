/*
 * Flies magnets onto the open deck and ends a magnet pull. A pull begins with flights that leave
 * the open deck's keeper counting a card as flying, and RemoveCardFromFlyingQueue gives the
 * matching release one frame after hiding the magnet's decor. DropMagnetCardAndOpenCardsAnimation
 * picks the flight by isFirst and hands it to the shared drop-and-open base. The tables at the end
 * tie two magnet action types to their builders, one table for animated steps and one for instant
 * ones.
 */
#include "round/animation/MagnetCardAnimations.h"

#include <cmath>

#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/Cards.h"
#include "game/table/Layers.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardStepTools.h"
#include "round/animation/CardSteps.h"
#include "round/animation/ShakeAnimations.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {

// The polynomial only covers ratios from 0 to 1, so the smaller side is divided by the larger and
// the result is then unfolded into the right octant. For y 1 and x -1 the ratio is 1, r is about
// 0.785, and the x < 0 step turns it into about 2.356, which is 135 degrees.
float Atan2Approximation(float y, float x) {
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  const float hi = std::fmax(ax, ay);
  // A zero vector has no direction; returning 0 here also avoids dividing by zero below.
  if (hi == 0.0f) return 0.0f;
  const float t = std::fmin(ax, ay) / hi;
  const float s = t * t;
  float r = t * (((((-0.01348047f * s + 0.057477314f) * s - 0.12123907f) * s + 0.19563593f) * s - 0.3329946f) * s + 0.99999565f);
  if (ax < ay) r = 1.5707964f - r;
  if (x < 0) r = 3.1415927f - r;
  return y < 0 ? -r : r;
}

// The 90 degrees taken off make a card straight above the deck fly at 0. Lying at 30 such a card
// gets flying 0 and end 0; lying at 270 it gets 360 and 360, so it turns 90 degrees onward instead
// of 270 back. Both ends look upright, as 0 and 360 are the same angle.
MagnetFlightRotation MagnetFlyingRotation(Platform::Vector3 card, Platform::Vector3 deck, float angleZ) {
  float dx = card.x - deck.x;
  float dy = card.y - deck.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A card lying exactly on the deck keeps dx and dy at 0, and the angle then comes out as -90.
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  const float a = Atan2Approximation(dy, dx) * 57.29578f - 90.0f;
  const float z = std::fmod(angleZ, 360.0f);
  const float c = std::ceil(z);
  if (c >= 0 && c < 180) return {a, 0.0f};
  return {a + 360.0f, 360.0f};
}

// ---- the player's magnet ----

void DropFirstMagnetCardAnimation::OnAnimationCompleted() {
  // As a drop lands, but the open deck still counts it as flying: the pull's end lets it go.
  if (CardMoves::Alive(card_) && layers_) {
    CardMoves::SetWorldPosition(card_, layers_->openDeck->origin);
    card_->SetRotationZ(0);
    card_->SetRotationX(0);
    card_->SetFlipRotation(BaseCard::ROTATION_OF_OPENED_STATE);
  }
  // Completion is reported even if the card or the layers are gone, so the flight cannot stay
  // unfinished for want of them.
  OnCompleted();
}

// ---- a pulled magnet ----

DropMagnetCardAnimation::DropMagnetCardAnimation(CardPtr card, Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers,
                                                 int32_t droppedCardNum)
    : DropCardAnimation(std::dynamic_pointer_cast<MagnetCard>(card), originalPosition, std::move(layers), nullptr,
                        droppedCardNum) {}

// Calls BaseCardAnimation's start and not the direct parent's, because the whole flight is set up
// here with the magnet's own clip and turn.
void DropMagnetCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  auto magnet = std::dynamic_pointer_cast<MagnetCard>(card_);
  // The constructor's cast leaves card_ null when the card is not a MagnetCard, so such a card
  // also ends here, before it is counted as flying.
  if (!magnet || !CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  magnet->HideDecor();
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  card_->TouchDisable();
  openDeckKeeper_.StartFlyingAnimationForCard(card_);
  auto* a = Aux();
  // Without a path animator or this clip the landing runs directly. The draw order and the flying
  // mark are already set by then, just as they would be after a real flight.
  if (!a || !a->State(kMagnetClip)) {
    OnAnimationCompleted();
    return;
  }
  a->Drop();
  const Platform::Vector3 start = card_->WorldPosition();
  const Platform::Vector3 end = layers_->openDeck->origin;
  const float fieldZ = layers_->field ? layers_->field->origin.z : 0.0f;
  const float zDistance = CardAnimationConfigs::Current().dropCardAnimationConfig.zDistance;
  const MagnetFlightRotation turn = MagnetFlyingRotation(start, end, card_->RotationZ());
  a->SetChannel(AuxiliaryCardAnimation::positionX, start.x, end.x);
  // Height goes in two legs, from the field's plane to zDistance and from there to the deck, while
  // x and y each use a single channel for the whole way.
  a->SetChannel(AuxiliaryCardAnimation::positionZ, fieldZ, zDistance);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionZ, zDistance, end.z);
  a->SetChannel(AuxiliaryCardAnimation::positionY, start.y, end.y);
  // The first leg also takes the tilt about x to 0. A card lying at 270 straight above the deck
  // turns from 270 to 360 here and stays at 360 on the second leg.
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(card_->RotationX(), 0, card_->RotationZ()),
                Platform::Vector3(0, 0, turn.flying));
  a->SetChannel(AuxiliaryCardAnimation::extraRotation, Platform::Vector3(0, 0, turn.flying), Platform::Vector3(0, 0, turn.end));
  // Subscribed before Play, so that a label raised as soon as the clip starts is already heard.
  Listen(a);
  a->Play(kMagnetClip);
  a->Show();
}

// ---- drop and open ----

std::shared_ptr<DropCardAnimation> DropMagnetCardAndOpenCardsAnimation::MakeFlight(const CardPtr& card,
                                                                                   Platform::Vector3 originalPosition,
                                                                                   bool isFirst, std::shared_ptr<Layers> layers,
                                                                                   Platform::Camera* camera,
                                                                                   int32_t droppedCardAmount) {
  // Only the first magnet's flight is given the camera; a pulled magnet's constructor passes a
  // null one to its base.
  if (isFirst)
    return std::make_shared<DropFirstMagnetCardAnimation>(card, originalPosition, std::move(layers), camera, droppedCardAmount);
  return std::make_shared<DropMagnetCardAnimation>(card, originalPosition, std::move(layers), droppedCardAmount);
}

// The card is copied, not moved, into the base, the flight and magnet_: the order in which
// arguments are evaluated is not fixed, and a move could leave another user with null.
DropMagnetCardAndOpenCardsAnimation::DropMagnetCardAndOpenCardsAnimation(CardPtr card, Platform::Vector3 originalPosition,
                                                                         bool isFirst, CardList openedCards,
                                                                         std::shared_ptr<Layers> layers, Platform::Camera* camera,
                                                                         int32_t droppedCardAmount)
    : DropAndOpenCardAnimation(card, MakeFlight(card, originalPosition, isFirst, std::move(layers), camera, droppedCardAmount),
                               std::move(openedCards)),
      magnet_(card) {}

void DropMagnetCardAndOpenCardsAnimation::Undo() {
  // Touch goes before the base undo starts, so the magnet cannot be tapped on its way back.
  if (CardMoves::Alive(magnet_)) magnet_->TouchDisable();
  DropAndOpenCardAnimation::Undo();
}

// ---- the end of a pull ----

void RemoveCardFromFlyingQueue::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // The handle is kept so that DoDestroy can stop the wait.
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), Deactivate());
  // Without a routine host the magnet switches off at once.
  if (!routine_.IsRunning() && !completed) Release();
}

// Nothing reads self; it sits in the coroutine's frame to keep this object alive across the
// one-frame wait.
Platform::Routine RemoveCardFromFlyingQueue::Deactivate() {
  const auto self = weak_from_this().lock();
  if (auto magnet = std::dynamic_pointer_cast<MagnetCard>(card_)) magnet->HideDecor();
  co_await Platform::NextFrame{};
  Release();
}

// Can be reached from the routine and from the fallback in OnInitialStart, and the first test lets
// only one of them through. The open deck is told before OnCompleted, so whatever completion sets
// off finds the card no longer flying.
void RemoveCardFromFlyingQueue::Release() {
  if (completed || IsDestroyed()) return;
  if (card_) CardsInOpenDeckAnimationManager::Instance().CompleteFlyingAnimationForCard(card_);
  OnCompleted();
}

// The routine stops first, so it cannot resume into Release while the object is being taken down.
void RemoveCardFromFlyingQueue::DoDestroy() {
  routine_.Stop();
  BaseCardAnimation::DoDestroy();
  card_.reset();
}

namespace {

using AnimationPtr = std::shared_ptr<BaseAnimation>;
using namespace CardStepTools;

AnimationPtr DropSecondMagnetCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  if (!card) return nullptr;
  // Without drop data the card's present place serves as the position an undo returns it to.
  const auto* drop = action->DataAs<MagnetDropAnimationData>();
  return std::make_shared<DropMagnetCardAndOpenCardsAnimation>(card, drop ? drop->originalPosition : card->WorldPosition(), false,
                                                               SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers,
                                                               p.camera, p.ChainLength());
}

AnimationPtr ShakeLockedMagnetCardOnFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<ShakeLockedMagnetCardAnimation>(action->GetFirstCard(), p.layers);
}

// The second magnet's drop and the shake of a locked magnet stand in as any drop and shake do.
const CardSteps::Registration kMagnetSteps[] = {
    {MechanicActionTypes::DROP_SECOND_MAGNET_CARD, DropSecondMagnetCardStep},
    {MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD, ShakeLockedMagnetCardOnFieldStep},
};

const InstantCardSteps::Registration kMagnetStandIns[] = {
    {MechanicActionTypes::DROP_SECOND_MAGNET_CARD, DropAndOpen},
    {MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD, Shake},
};

}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MagnetCardSteps)
