/*
 * Flies booster cards from the field layer's origin into their deck slots, singly or as a
 * staggered group. A single flight closes its card, moves it under the deck layer and gives the
 * clip the numbers for two legs, up over the deck and down into the slot; the clip's completion
 * label then lands the card. The group builds one flight per live card, subscribes to their joint
 * completion, and starts them from a routine on the host.
 */
#include "round/boosters/BoosterDeckFlights.h"

#include <algorithm>
#include <cmath>

#include "game/table/Layers.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/DeckAnimations.h"

namespace Tillbrook::Game {

// ---- one card ----

AddCardToDeckForBoosterAnimation::AddCardToDeckForBoosterAnimation(CardPtr card, std::shared_ptr<Layers> layers, std::string clip)
    : DeckSlotFlightAnimation(std::move(card), std::move(layers), std::move(clip)) {}

// The result is `end` less the fraction that ceil added: angle 30.5 flying left gives b = 31 and
// 360 - 31 + 30.5 = 359.5. fmod keeps the sign, so -30 flying left falls outside 0 to 90 and ends
// at 720.
float AddCardToDeckForBoosterAnimation::TurnEnd(float fieldAngle, bool fliesLeft) {
  const float m = std::fmod(fieldAngle, 360.0f);
  const float b = std::ceil(m);
  float end = 0;
  if (fliesLeft)
    end = (b >= 0 && b < 90) ? 360.0f : 720.0f;
  else
    end = b < 270 ? -360.0f : 0.0f;
  return end - b + m;
}

void AddCardToDeckForBoosterAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // Completing here, rather than just returning, lets a group that waits for this flight finish
  // too.
  if (!CardMoves::Alive(card_) || !layers_ || !layers_->deck || !layers_->field) {
    OnCompleted();
    return;
  }
  deckKeeper_.AddAnimationForCardInFlyingToDeck(card_);
  const Platform::Vector3 from = layers_->field->origin;
  CardMoves::Reparent(card_, layers_->deck);
  // The world position is set after the change of parent, so the flight starts from the field's
  // origin whatever the new parent's transform is.
  CardMoves::SetWorldPosition(card_, from);
  card_->Close();
  card_->SetRotationX(0);
  card_->SetRotationZ(0);
  card_->SetScale(1.0f);
  card_->Show();
  auto* a = Aux();
  // With no clip state to play, the card goes straight to its slot and skips the flight.
  if (!a || !a->State(clip_)) {
    LandInSlot(true);
    return;
  }
  a->Drop();
  const Platform::Vector3 end = EndPoint();
  const Platform::Vector3 deck = layers_->deck->origin;
  const Platform::Vector3 open = layers_->openDeck ? layers_->openDeck->origin : deck;
  const float zDistance = CardAnimationConfigs::Current().dropCardAnimationConfig.zDistance;
  // Up over the deck first, then down into the card's slot.
  a->SetChannel(AuxiliaryCardAnimation::positionX, from.x, deck.x);
  // The second leg begins at the value where the first one ends, on x, y and z alike, so the card
  // doesn't jump between legs.
  a->SetChannel(AuxiliaryCardAnimation::extraPositionX, deck.x, end.x);
  a->SetChannel(AuxiliaryCardAnimation::positionY, from.y, deck.y + kRise);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionY, deck.y + kRise, open.y);
  a->SetChannel(AuxiliaryCardAnimation::positionZ, from.z, zDistance);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionZ, zDistance, open.z);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0),
                Platform::Vector3(0, 0, TurnEnd(layers_->field->origin.z, from.x > end.x)));
  Listen(a);
  a->Play(clip_);
  a->Show();
  // The card passes over the deck first: the second leg's x ends at the slot.
  FollowSlot(AuxiliaryCardAnimation::extraPositionX);
}

void AddCardToDeckForBoosterAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) LandInSlot(true);
}

void AddCardToDeckForBoosterAnimation::Stop() {
  BaseCardAnimation::Stop();
  StopFlight();
}

void AddCardToDeckForBoosterAnimation::DoDestroy() {
  if (auto* a = Aux()) a->Hide();
  DeckSlotFlightAnimation::DoDestroy();
}

// ---- several cards ----

BoosterCardsFlightAnimation::BoosterCardsFlightAnimation(CardList cards, std::vector<std::string> clips, float spacing,
                                                         std::shared_ptr<Layers> layers, RoutineHostHandle host)
    : cards_(std::move(cards)), clips_(std::move(clips)), spacing_(spacing), layers_(std::move(layers)), host_(std::move(host)) {
  // Reads the member, because the parameter `cards` has already been moved from.
  AddCardsAreAnimating(cards_);
}

BoosterCardsFlightAnimation::~BoosterCardsFlightAnimation() { routine_.Stop(); }

void BoosterCardsFlightAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (!CardMoves::Alive(cards_[i])) continue;
    // The index is held at the last clip: three cards with two clips use clips 0, 1 and 1. Skipped
    // cards still count in `i`.
    const std::string& clip = clips_.empty() ? std::string() : clips_[std::min(i, clips_.size() - 1)];
    children_.push_back(std::make_shared<AddCardToDeckForBoosterAnimation>(cards_[i], layers_, clip));
  }
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  // Subscribed before a flight starts, since a flight can complete inside its own Start.
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  for (const auto& c : children_) WaitComplete(c);
  routine_ = StartOnHost(host_, StartInTurn());
  // Without a routine host they all fly at once.
  if (!routine_.IsRunning() && !host_.get()) {
    // Works on a copy, as a flight's Start can complete this animation and lead to children_ being
    // emptied. Counting from started_ avoids starting a flight twice.
    const auto list = children_;
    for (size_t i = started_; i < list.size(); ++i) list[i]->Start();
    started_ = list.size();
  }
}

Platform::Routine BoosterCardsFlightAnimation::StartInTurn() {
  // Held in the coroutine so that the animation outlives the waits between cards.
  const auto self = weak_from_this().lock();
  const auto list = children_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) co_await Platform::Seconds{spacing_};
    started_ = i + 1;
    list[i]->Start();
  }
}

void BoosterCardsFlightAnimation::Stop() {
  BaseCardAnimation::Stop();
  // The routine stops before the flights, or it could start another one after they were stopped.
  routine_.Stop();
  for (auto& c : children_) c->Stop();
}

void BoosterCardsFlightAnimation::DoDestroy() {
  routine_.Stop();
  done_.Reset();
  ManagedCardAnimation::DoDestroy();
  // The list is moved out first, so anything that reacts to a flight's Destroy finds children_
  // empty.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  cards_.clear();
  host_.reset();
}

}  // namespace Tillbrook::Game
