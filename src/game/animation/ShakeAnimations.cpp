/*
 * Shakes one card or a group of cards with an auxiliary clip. ShakeCardAnimation sets the clip's
 * channels from the card's pose, plays it and ends in Finish() when the completed label arrives.
 * ShakeCardsOnFieldAnimation makes one such child for each card that can shake and completes once
 * the children have.
 */
#include "game/animation/ShakeAnimations.h"

#include "game/table/Layers.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

ShakeCardAnimation::ShakeCardAnimation(CardPtr card, std::shared_ptr<Layers> layers)
    : card_(std::move(card)), layers_(std::move(layers)) {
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
  const float rotation = card_->Model() ? card_->Model()->rotation : card_->RotationZ();
  const Platform::Vector3 p = card_->WorldPosition();
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, rotation), Platform::Vector3(0, 0, rotation));
  a->SetChannel(AuxiliaryCardAnimation::positionX, p.x, p.x);
  // The depth is the field layer's z origin, or the card's own z when there is no field layer.
  if (HoldsDepth()) {
    const float depth = layers_ && layers_->field ? layers_->field->origin.z : p.z;
    a->SetChannel(AuxiliaryCardAnimation::positionZ, depth, depth);
  }
  // Listening begins before Play(), so the completed label cannot be missed.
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
  // A repeated label must not restore the card or complete the animation twice.
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) {
    card_->SetRotationZ(card_->Model() ? card_->Model()->rotation : 0.0f);
    if (TakesTouch()) card_->TouchEnable();
  }
  OnCompleted();
}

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

ShakeCardsOnFieldAnimation::ShakeCardsOnFieldAnimation(CardList cards, std::shared_ptr<Layers> layers)
    : cards_(std::move(cards)), layers_(std::move(layers)) {}

void ShakeCardsOnFieldAnimation::OnInitialStart() {
  for (const auto& card : cards_) {
    // Skipped cards get no child, so the wait covers only animations that will be started.
    if (!CardMoves::Alive(card) || !card->Model() || card->Model()->cardType == CARD_TYPE::WILD_CARD) continue;
    auto child = std::make_shared<ShakeCardAnimation>(card, layers_);
    children_.push_back(child);
    WaitComplete(child);
  }
  // A hint of wild cards only shakes nothing: there is nothing to wait for.
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  // Subscribed before the starts, because a child without a clip completes inside Start() and may
  // be the last one awaited.
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  // A copy, since completion may destroy this animation and empty children_ during the loop.
  const auto list = children_;
  for (const auto& c : list) c->Start();
  DialogSounds::Play(SoundKey::CardMiss);
}

void ShakeCardsOnFieldAnimation::DoDestroy() {
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  // Moved out first, so anything called back while a child is destroyed finds children_ already
  // empty.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  cards_.clear();
}

}  // namespace Tillbrook::Game
