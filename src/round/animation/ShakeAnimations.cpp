/*
 * Wobbles cards by driving each card's auxiliary animator: the channels are set around the card's
 * place, the clip plays, and its completion label leads to Finish, which settles the card and
 * completes the step. A missing card, animator or clip completes the step at once, so that nothing
 * waits for a label that cannot come. The batch for the whole field builds one ShakeCardAnimation
 * per resting card and completes when these children have.
 */
#include "round/animation/ShakeAnimations.h"

#include <cmath>

#include "game/table/Layers.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

namespace {

// A card still on its way back to its place (an undo's flight) rests nowhere yet: the wobble holds
// the card about the point where it starts, and would leave it there, off its place.
bool RestsInItsPlace(const BaseCard& card) {
  // The tolerance absorbs float error: for a model x of 1, a card at 1.0005 rests and one at 1.002
  // does not. Depth is not compared. The model is dereferenced, so the caller must have checked
  // it.
  constexpr float kNear = 1e-3f;
  const Platform::Vector3 p = card.LocalPosition();
  return std::fabs(p.x - card.Model()->x) < kNear && std::fabs(p.y - card.Model()->y) < kNear;
}

}  // namespace

ShakeCardAnimation::ShakeCardAnimation(CardPtr card, std::shared_ptr<Layers> layers)
    : card_(std::move(card)), layers_(std::move(layers)) {
  // The card is marked as animating from construction on, before the wobble starts.
  TakeAuxiliary(card_);
  if (auto* a = Aux()) a->Drop();
  if (card_) AddCardsAreAnimating(card_);
}

void ShakeCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  auto* a = Aux();
  if (!CardMoves::Alive(card_) || !a || !a->State(Clip())) {
    OnCompleted();
    return;
  }
  // The layout's angle comes before the current one, so a card caught tilted does not take the
  // tilt for its resting angle.
  const float rotation = card_->Model() ? card_->Model()->rotation : card_->RotationZ();
  const Platform::Vector3 p = card_->WorldPosition();
  // Equal ends hold a channel still, leaving the movement to the clip: a card at x 2 gets 2 and 2.
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, rotation), Platform::Vector3(0, 0, rotation));
  a->SetChannel(AuxiliaryCardAnimation::positionX, p.x, p.x);
  if (HoldsDepth()) {
    const float depth = layers_ && layers_->field ? layers_->field->origin.z : p.z;
    a->SetChannel(AuxiliaryCardAnimation::positionZ, depth, depth);
  }
  // Listening begins before Play, so that a label sent as soon as the clip starts is not missed.
  Listen(a);
  if (TakesTouch()) card_->TouchDisable();
  a->Play(Clip());
  a->Show();
  if (PlaysMiss()) DialogSounds::Play(SoundKey::CardMiss);
}

void ShakeCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

void ShakeCardAnimation::Finish() {
  // A repeated completion label must not settle the card or complete the step twice.
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) {
    card_->SetRotationZ(card_->Model() ? card_->Model()->rotation : 0.0f);
    if (TakesTouch()) card_->TouchEnable();
  }
  OnCompleted();
}

// Leaves the card where the wobble has it and does not call OnCompleted.
void ShakeCardAnimation::Interrupt() {
  Clear();
  if (auto* a = Aux()) {
    if (StopsClipOnInterrupt()) a->StopClips();
    a->Drop();
  }
}

void ShakeCardAnimation::DoDestroy() {
  Clear();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

ShakeLockedMagnetCardAnimation::ShakeLockedMagnetCardAnimation(CardPtr card, std::shared_ptr<Layers> layers)
    : card_(std::move(card)), layers_(std::move(layers)) {
  TakeAuxiliary(card_);
  if (card_) AddCardsAreAnimating(card_);
}

// The lean has a fixed length, however far the deck is: from (0, 0) towards (3, 4) the distance is
// 5, which gives (0.12, 0.16). A card exactly on the deck's point has no direction, and returning
// early avoids dividing by zero.
Platform::Vector3 ShakeLockedMagnetCardAnimation::LeanPoint(Platform::Vector3 from, Platform::Vector3 deck) {
  const float dx = deck.x - from.x;
  const float dy = deck.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return Platform::Vector3(from.x, from.y, 0);
  return Platform::Vector3(from.x + dx / length * kLean, from.y + dy / length * kLean, 0);
}

void ShakeLockedMagnetCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  auto* a = Aux();
  if (!CardMoves::Alive(card_) || !a || !a->State(kClip) || !layers_ || !layers_->openDeck) {
    OnCompleted();
    return;
  }
  // From its place in the layout, whatever a wobble left it at.
  Platform::Vector3 place = card_->WorldPosition();
  // The model's coordinates belong to its layer while the channels take world positions, hence
  // ToWorld. Without a model or a layer the current position stands in.
  if (const auto& model = card_->Model())
    if (auto layer = layers_->GetCardsLayer(model->layerId)) place = layer->ToWorld(Platform::Vector3(model->x, model->y, 0));
  const Platform::Vector3 lean = LeanPoint(card_->WorldPosition(), layers_->openDeck->origin);
  a->Drop();
  a->SetChannel(AuxiliaryCardAnimation::positionX, place.x, lean.x);
  a->SetChannel(AuxiliaryCardAnimation::positionY, place.y, lean.y);
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void ShakeLockedMagnetCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

// This clip runs the card's x and y between two different points, so the whole place is restored
// at the end, not just the angle.
void ShakeLockedMagnetCardAnimation::Finish() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) CardMoves::PutInPlace(card_);
  OnCompleted();
}

void ShakeLockedMagnetCardAnimation::Interrupt() {
  Clear();
  if (auto* a = Aux()) {
    a->Hide();
    a->Drop();
  }
}

void ShakeLockedMagnetCardAnimation::DoDestroy() {
  Clear();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

ShakeCardsOnFieldAnimation::ShakeCardsOnFieldAnimation(CardList cards, std::shared_ptr<Layers> layers)
    : cards_(std::move(cards)), layers_(std::move(layers)) {}

void ShakeCardsOnFieldAnimation::OnInitialStart() {
  for (const auto& card : cards_) {
    // The model must be tested before RestsInItsPlace, which reads it unchecked.
    if (!CardMoves::Alive(card) || !card->Model() || card->Model()->cardType == CARD_TYPE::WILD_CARD) continue;
    if (!RestsInItsPlace(*card)) continue;
    auto child = std::make_shared<ShakeCardAnimation>(card, layers_);
    children_.push_back(child);
    // Every child is registered before the first one starts; otherwise one that completes at once
    // could end the batch while others have yet to begin.
    WaitComplete(child);
  }
  // A hint of wild cards only shakes nothing: there is nothing to wait for.
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  // Subscribed before the children start, because a child without its clip completes inside Start.
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  // The last child to complete can complete the batch from within this loop, and a destruction
  // that follows would empty children_. The copy keeps both the iteration and the children valid.
  const auto list = children_;
  for (const auto& c : list) c->Start();
  DialogSounds::Play(SoundKey::CardMiss);
}

void ShakeCardsOnFieldAnimation::DoDestroy() {
  // Dropped first, so that destroying the children cannot complete the batch.
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  // The list is moved out before the children are destroyed, so a call coming back in finds
  // children_ empty.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  cards_.clear();
}

}  // namespace Tillbrook::Game
