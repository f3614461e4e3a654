/*
 * Carries a card in an arc from its model's position to the open deck's origin, with the auxiliary
 * clip driving the movement. Land is the common finish: the clip's completion label leads to it,
 * and so does a clip that cannot be played, so placing the card and completing happen in one spot.
 * The open deck keeper is told when the flight starts and when it lands, while Stop hides the
 * auxiliary view without placing the card.
 */
#include "round/boosters/WildCardAnimation.h"

#include "game/table/Layers.h"

namespace Tillbrook::Game {

WildCardAnimation::WildCardAnimation(CardPtr card, std::shared_ptr<Layers> layers, bool isFastAnimation, WildCardConfig config)
    : card_(std::move(card)), layers_(std::move(layers)), isFastAnimation_(isFastAnimation), config_(config) {
  if (card_) AddCardsAreAnimating(card_);
  TakeAuxiliary(card_);
  if (auto* a = Aux()) a->Drop();
}

void WildCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_) || !card_->Model() || !layers_ || !layers_->openDeck) {
    OnCompleted();
    return;
  }
  const Platform::Vector3 start(card_->Model()->x, card_->Model()->y, card_->WorldPosition().z);
  const Platform::Vector3 end = layers_->openDeck->origin;
  CardMoves::SetWorldPosition(card_, start);
  card_->Show();
  card_->Open();
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  card_->TouchDisable();
  // The keeper is told of the flight after the checks above have passed, so the early exit leaves
  // no flight open; Land closes the one begun here.
  openDeckKeeper_.StartFlyingAnimationForCard(card_);
  // Up by the jump over the first half, then down onto the open deck.
  const Platform::Vector3 top((start.x + end.x) * 0.5f, start.y + config_.Jump, (start.z + end.z) * 0.5f);
  SetAuxiliaryAnimationParameters(start, end, top);
  auto* a = Aux();
  Listen(a);
  if (!a || !a->Play(kClip, isFastAnimation_ ? 2.0f : 1.0f, 0.0f)) {
    Land();
    return;
  }
  a->Show();
}

// A second call, for example from a late label, stops at the completed check, so the keeper and
// the listeners hear of one landing.
void WildCardAnimation::Land() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_) && layers_ && layers_->openDeck) {
    CardMoves::Reparent(card_, layers_->openDeck);
    CardMoves::SetWorldPosition(card_, layers_->openDeck->origin);
    card_->SetRotationZ(0);
    card_->SetRotationX(0);
    card_->Show();
    card_->Open();
  }
  openDeckKeeper_.CompleteFlyingAnimationForCard(card_);
  OnCompleted();
}

void WildCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Land();
}

void WildCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  if (auto* a = Aux()) a->Hide();
}

void WildCardAnimation::DoDestroy() {
  Clear();
  if (auto* a = Aux()) a->Hide();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

}  // namespace Tillbrook::Game
