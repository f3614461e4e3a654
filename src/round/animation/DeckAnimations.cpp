/*
 * Lays out the deck row and flies cards out of it and into it. The re-lay tweens cards to the
 * places their indexes give them, while the draw and the reward flights play a clip on the card's
 * auxiliary animator and finish when a label event arrives. Flights tell the deck keeper that a
 * card is leaving or coming before the clip starts, and a landed card is registered afterwards,
 * because slot positions come from the keeper's index. Finishing steps check `completed` first, so
 * a second trigger does nothing.
 */
#include "round/animation/DeckAnimations.h"

#include <algorithm>

#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardMoveAnimations.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

// ---- the deck row ----

MoveCardsIntoDeckAnimation::MoveCardsIntoDeckAnimation(CardList cardsInDeck, CardList cardsInFlying)
    : cardsInDeck_(std::move(cardsInDeck)), cardsInFlying_(std::move(cardsInFlying)) {}

float MoveCardsIntoDeckAnimation::TargetLocalX(int32_t placesBelowTop) { return DeckFan::LocalX(placesBelowTop); }

// Takes the deck's size as well as the place, which is why the re-lay sets the order of each live
// card again, flying ones included.
int32_t MoveCardsIntoDeckAnimation::DrawOrder(int32_t placesBelowTop, int32_t deckSize) {
  return CardsOrderInLayerManager::Instance().GetDeckCardOrderInLayer(placesBelowTop, deckSize);
}

void MoveCardsIntoDeckAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  sequence_.Kill();
  // Tweens need both the real-animation setting and a current animation system. If either is
  // lacking, the cards are put in place directly and the animation completes within this call.
  const bool tweened = CardAnimationConfigs::IsReal() && Platform::AnimationSystem::FindCurrent() != nullptr;
  sequence_ = tweened ? Platform::Sequence::Create() : Platform::Sequence();
  bool anyMove = false;
  int32_t i = 0;
  // Walks the list backwards because the top card is its last: in a deck of 5, list index 4 gets i
  // = 0 and list index 0 gets i = 4. A dead card is skipped but still counts, so the cards under
  // it keep their steps.
  for (auto it = cardsInDeck_.rbegin(); it != cardsInDeck_.rend(); ++it, ++i) {
    const CardPtr card = *it;
    if (!CardMoves::Alive(card)) continue;
    card->TouchDisable();
    card->SetOrderIndex(DrawOrder(i, static_cast<int32_t>(cardsInDeck_.size())));
    // Cards in flight get their draw order and lose touch like the rest, but their position
    // belongs to the flight, and a tween here would fight it.
    if (std::find(cardsInFlying_.begin(), cardsInFlying_.end(), card) != cardsInFlying_.end()) continue;
    const float target = TargetLocalX(i);
    Platform::Vector3 local = card->LocalPosition();
    // The comparison is exact. A card already at rest adds no tween, and a row wholly in place
    // completes at once.
    if (local.x == target && local.y == 0) continue;
    if (!tweened) {
      card->SetLocalPosition(Platform::Vector3(target, 0, local.z));
      continue;
    }
    // The card also settles onto the row's line, so a card that landed a little off joins it.
    auto place = CardMoves::PropertyOf(card, &BaseCard::LocalPosition, &BaseCard::SetLocalPosition);
    // All moves start at 0 and last the same time, so the row shifts as one. The card's local z is
    // kept.
    sequence_.Insert(
        0, Platform::Tweens::To(std::move(place.get), std::move(place.set), Platform::Vector3(target, 0, local.z), kMoveSeconds));
    anyMove = true;
  }
  if (!tweened || !anyMove) {
    sequence_.Kill();
    OnCompleted();
    return;
  }
  // The sequence is a member and holds the callback, so a shared pointer captured here would form
  // a cycle and keep the animation alive.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  sequence_.OnComplete([self] {
    if (auto a = self.lock()) a->OnCompleted();
  });
  sequence_.Play();
}

void MoveCardsIntoDeckAnimation::Stop() {
  BaseCardAnimation::Stop();
  sequence_.Kill();
}

void MoveCardsIntoDeckAnimation::DoDestroy() {
  sequence_.Kill();
  ManagedCardAnimation::DoDestroy();
}

// ---- the draw ----

MoveFromDeckToOpenDeckAnimation::MoveFromDeckToOpenDeckAnimation(CardPtr card, std::shared_ptr<Layers> layers)
    : card_(std::move(card)), layers_(std::move(layers)) {
  if (card_) AddCardsAreAnimating(card_);
  TakeAuxiliary(card_);
  if (auto* a = Aux()) a->Drop();
}

// The tracks run from the deck to the open deck, face down to face up. Undo uses them unchanged
// because it plays the clip at a negative speed.
void MoveFromDeckToOpenDeckAnimation::SetTracks() {
  if (!layers_) return;
  SetAuxiliaryAnimationParameters(layers_->deck->origin, layers_->openDeck->origin);
  if (auto* a = Aux())
    a->SetChannel(AuxiliaryCardAnimation::flip, BaseCard::ROTATION_OF_CLOSED_STATE, BaseCard::ROTATION_OF_OPENED_STATE);
}

void MoveFromDeckToOpenDeckAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  DialogSounds::Play(SoundKey::CardTurn);
  card_->Show();
  // It flies above the field; the open deck takes it in when the pile settles.
  if (layers_) CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  card_->TouchDisable();
  // Both keepers hear of the move before the clip starts. FinishDraw closes the open deck's side
  // of it, and Interrupt takes it back if the draw is broken off.
  deckKeeper_.AddAnimationForRemoveCardFromDeck(card_);
  openDeckKeeper_.StartFlyingAnimationForCard(card_);
  SetTracks();
  auto* a = Aux();
  Listen(a);
  // Without an animator or a playable clip no label event would come to end the draw, so it is
  // finished here.
  if (!a || !a->Play(kClip)) {
    FinishDraw();
    return;
  }
  a->Show();
}

void MoveFromDeckToOpenDeckAnimation::FinishDraw() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) {
    if (layers_) CardMoves::SetWorldPosition(card_, layers_->openDeck->origin);
    card_->SetRotationZ(0);
    card_->SetRotationX(0);
  }
  // Called for a dead card too, so the open deck is not left with a flight that never ends.
  openDeckKeeper_.CompleteFlyingAnimationForCard(card_);
  if (CardMoves::Alive(card_)) card_->Open();
  OnCompleted();
}

void MoveFromDeckToOpenDeckAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  card_->Show();
  if (layers_) CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  deckKeeper_.AddAnimationForCardInFlyingToDeck(card_);
  openDeckKeeper_.RemoveCardOpenDeck(card_);
  auto* a = Aux();
  Platform::ClipState* state = a ? a->State(kClip) : nullptr;
  if (!state) {
    FinishUndo();
    return;
  }
  // A clip caught midway runs back from where it stands; a clip at time 0 runs back from its end.
  // With a length of 0.5, a time of 0.2 starts the undo at 0.2 and a time of 0 starts it at 0.5.
  const float time = state->time() > 0 ? state->time() : state->length();
  SetTracks();
  Listen(a);
  a->Play(kClip, UndoSpeed(), time);
  a->Show();
}

// Registers the card before the row is laid out, so that UpdatePositionForAllCards can count it.
void MoveFromDeckToOpenDeckAnimation::FinishUndo() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_) && layers_) {
    CardMoves::SetWorldPosition(card_, layers_->deck->origin);
    card_->Close();
    card_->SetRotationZ(0);
    deckKeeper_.RegisterCardInDeck(card_);
    CardMoves::Reparent(card_, layers_->deck);
  } else {
    // With a dead card or no layers there is nothing to place, but the deck still gets the card
    // back in its content.
    deckKeeper_.RegisterCardInDeck(card_);
  }
  deckKeeper_.SetLastCardToTouchable();
  deckKeeper_.UpdatePositionForAllCards();
  OnCompleted();
}

// One clip serves both directions, so the end is told by different labels: ANIMATION_COMPLETED
// ends a draw, and PREPARING_COMPLETED, met on the way back, ends an undo. Each direction ignores
// the other's label.
void MoveFromDeckToOpenDeckAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (isUndo) {
    if (CardMoves::IsLabel(label, LabelsOfAnimation::PREPARING_COMPLETED)) FinishUndo();
    return;
  }
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) FinishDraw();
}

void MoveFromDeckToOpenDeckAnimation::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  if (auto* a = Aux()) a->Hide();
}

// A draw still under way gives up its place in the open deck. A finished draw keeps it, and an
// undo has already removed the card.
void MoveFromDeckToOpenDeckAnimation::Interrupt() {
  if (!completed && !isUndo) openDeckKeeper_.RemoveCardOpenDeck(card_);
}

void MoveFromDeckToOpenDeckAnimation::DoDestroy() {
  Clear();
  if (auto* a = Aux()) a->Hide();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

}  // namespace Tillbrook::Game

// ---- the streak's reward cards ----

namespace Tillbrook::Game {

// ---- a card into its slot of the deck row ----

DeckSlotFlightAnimation::DeckSlotFlightAnimation(CardPtr card, std::shared_ptr<Layers> layers, std::string clip)
    : card_(std::move(card)), layers_(std::move(layers)), clip_(std::move(clip)) {
  TakeAuxiliary(card_);
  if (card_) AddCardsAreAnimating(card_);
}

// The keeper's index is taken as the number of places below the top: 0 gives the deck layer's own
// x, 2 lies two steps to the left. Without a deck layer the card's present position is returned.
Platform::Vector3 DeckSlotFlightAnimation::EndPoint() const {
  if (!layers_ || !layers_->deck) return card_ ? card_->WorldPosition() : Platform::Vector3();
  const int32_t k = deckKeeper_.GetCardsIndexInDeck(card_);
  return layers_->deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(k), 0, 0));
}

// The callback works out EndPoint anew, so a change of the row in mid-flight bends the path to the
// new x. Only x is followed because places in the row differ in local x alone. The registration is
// keyed by `this`, and StopFlight and DoDestroy take it off with the same key.
void DeckSlotFlightAnimation::FollowSlot(AuxiliaryCardAnimation::Channel channel) {
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  deckKeeper_.WaitChangesByUpdate(this, [self, channel] {
    auto me = std::static_pointer_cast<DeckSlotFlightAnimation>(self.lock());
    if (!me || me->completed || !CardMoves::Alive(me->card_)) return;
    if (auto* aux = me->Aux()) aux->SetChannelEnd(channel, me->EndPoint().x);
  });
}

void DeckSlotFlightAnimation::StopFlight() {
  Clear();
  deckKeeper_.StopWaitChangesByUpdate(this);
  if (auto* a = Aux()) {
    a->StopClips();
    a->Hide();
  }
}

// The flight is stopped first, so that no late label or slot change interferes with the landing.
// The world position is set after the change of parent, so it holds whatever reparenting does to
// the card.
void DeckSlotFlightAnimation::LandInSlot(bool topTouchable) {
  if (completed) return;
  StopFlight();
  if (auto* a = Aux()) a->Drop();
  if (CardMoves::Alive(card_)) {
    card_->SetRotationX(0);
    card_->SetRotationZ(0);
    card_->SetScale(1.0f);
    if (layers_) CardMoves::Reparent(card_, layers_->deck);
    CardMoves::SetWorldPosition(card_, EndPoint());
  }
  deckKeeper_.RegisterCardInDeck(card_);
  deckKeeper_.UpdatePositionForAllCards();
  if (topTouchable) deckKeeper_.SetLastCardToTouchable();
  OnCompleted();
}

void DeckSlotFlightAnimation::DoDestroy() {
  deckKeeper_.StopWaitChangesByUpdate(this);
  Clear();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

// Card numbers start at 1. The clamp keeps the index between 0 and 2: number 0 still gives the
// first clip, and 5 is cut to 3, which is index 2.
const char* AddCardInDeckForQuestAnimation::ClipFor(int32_t numberOfCard) {
  static const char* const clips[] = {"RadevoFlyingFirstRewardCard", "RadevoFlyingSecondRewardCard",
                                      "RadevoFlyingThirdRewardCard"};
  // There are three clips: a fourth card and later ones fly as the third.
  return clips[std::clamp(numberOfCard, 1, 3) - 1];
}

AddCardInDeckForQuestAnimation::AddCardInDeckForQuestAnimation(CardPtr card, std::shared_ptr<Layers> layers,
                                                               RewardCardTemplate start, int32_t numberOfCard)
    : DeckSlotFlightAnimation(std::move(card), std::move(layers), ClipFor(numberOfCard)), start_(start) {}

// Meant for undo: Undo reads undoEndPoint_ and does not play clip_, so the clip name passed on is
// a filler and start_ keeps its defaults.
AddCardInDeckForQuestAnimation::AddCardInDeckForQuestAnimation(CardPtr card, std::shared_ptr<Layers> layers,
                                                               Platform::Vector3 undoEndPoint)
    : DeckSlotFlightAnimation(std::move(card), std::move(layers), ClipFor(1)), undoEndPoint_(undoEndPoint) {}

void AddCardInDeckForQuestAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  // Must come before EndPoint is asked for below, since the slot is worked out from the card's
  // index at the keeper.
  deckKeeper_.AddAnimationForCardInFlyingToDeck(card_);
  card_->Show();
  card_->Close();
  card_->SetFlipRotation(BaseCard::ROTATION_OF_CLOSED_STATE);
  CardMoves::Reparent(card_, layers_->deck);
  CardMoves::SetWorldPosition(card_, Platform::Vector3(start_.position.x, start_.position.y, 0));
  card_->SetRotationX(0);
  card_->SetRotationZ(start_.rotationZ);
  card_->SetScale(start_.scale);
  auto* a = Aux();
  // Without a clip state no label would end the flight, so the card goes straight to its slot.
  if (!a || !a->State(clip_)) {
    LandInSlot(false);
    return;
  }
  a->Drop();
  const Platform::Vector3 end = EndPoint();
  const Platform::Vector3 from = card_->WorldPosition();
  a->SetChannel(AuxiliaryCardAnimation::positionX, from.x, end.x);
  a->SetChannel(AuxiliaryCardAnimation::positionY, from.y, end.y);
  // Start and end are both the slot's z, so the card keeps the row's depth while its x, y and
  // scale change.
  a->SetChannel(AuxiliaryCardAnimation::positionZ, end.z, end.z);
  a->SetChannel(AuxiliaryCardAnimation::scale, card_->Scale(), 1.0f);
  // One whole turn on the way.
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, start_.rotationZ), Platform::Vector3(0, 0, 360));
  Listen(a);
  a->Play(clip_);
  a->Show();
  FollowSlot(AuxiliaryCardAnimation::positionX);
}

void AddCardInDeckForQuestAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (isUndo) return;
  // The group's end makes the deck's top card touchable, once all its cards have landed.
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) LandInSlot(false);
}

void AddCardInDeckForQuestAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  CardMoves::Reparent(card_, layers_->deck);
  deckKeeper_.AddAnimationForRemoveCardFromDeck(card_);
  CardState closed(BaseCard::ROTATION_OF_CLOSED_STATE, 0.0f, undoEndPoint_, card_->Model() ? card_->Model()->scale : 1.0f, false);
  undoChild_ = std::make_shared<UndoAddingCardFromStreakAnimation>(card_, closed);
  // The wait and the subscription are set up before the child starts, so a child that completes
  // inside its own Undo is still noticed.
  WaitComplete(undoChild_);
  undoDone_ = OnChildrenAnimationCompleted.Subscribe([this] { FinishUndo(); });
  undoChild_->Undo();
}

void AddCardInDeckForQuestAnimation::FinishUndo() {
  if (completed) return;
  undoDone_.Reset();
  if (CardMoves::Alive(card_)) {
    card_->Hide();
    if (layers_) CardMoves::Reparent(card_, layers_->cloud);
  }
  deckKeeper_.SetLastCardToTouchable();
  OnCompleted();
}

void AddCardInDeckForQuestAnimation::Stop() {
  BaseCardAnimation::Stop();
  StopFlight();
  undoDone_.Reset();
  // The move empties undoChild_ before Destroy runs, so a later DoDestroy finds nothing to destroy
  // a second time.
  if (auto child = std::move(undoChild_)) child->Destroy();
}

void AddCardInDeckForQuestAnimation::DoDestroy() {
  undoDone_.Reset();
  if (auto child = std::move(undoChild_)) child->Destroy();
  DeckSlotFlightAnimation::DoDestroy();
}

TakeRewardedCardsAnimation::TakeRewardedCardsAnimation(CardList cards, Origin origin, std::shared_ptr<Layers> layers)
    : cards_(std::move(cards)), origin_(std::move(origin)), layers_(std::move(layers)) {
  AddCardsAreAnimating(cards_);
}

void TakeRewardedCardsAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  int32_t n = 0;
  for (const auto& card : cards_) {
    if (!CardMoves::Alive(card)) continue;
    // Counts live cards, so a dead card uses up neither a template nor a clip number.
    ++n;
    if (origin_.templatesForCards.empty()) {
      Platform::Log::Error("TakeRewardedCardsAnimation:",
                           "Card templates.Count in StreakManager is empty! Adding default template.");
      // Happens once: later cards find this template in the list. It also keeps size() - 1 below
      // from wrapping round at zero.
      origin_.templatesForCards.push_back(origin_.defaultCardRewardTemplate);
    }
    // With three templates the second live card takes index 1, and the fifth takes min(4, 2) = 2,
    // the last.
    const size_t index = std::min<size_t>(static_cast<size_t>(n - 1), origin_.templatesForCards.size() - 1);
    card->Show();
    card->SetOrderIndex(n);
    children_.push_back(std::make_shared<AddCardInDeckForQuestAnimation>(card, layers_, origin_.templatesForCards[index], n));
  }
  RunChildren(false);
}

void TakeRewardedCardsAnimation::Undo() {
  BaseCardAnimation::Undo();
  // The children of the start carry no undo end point, so they are replaced by fresh ones that do.
  for (auto& c : children_) c->Destroy();
  children_.clear();
  for (const auto& card : cards_)
    if (CardMoves::Alive(card))
      children_.push_back(std::make_shared<AddCardInDeckForQuestAnimation>(card, layers_, origin_.endPointForUndoReward));
  RunChildren(true);
}

void TakeRewardedCardsAnimation::RunChildren(bool undo) {
  if (children_.empty()) {
    OnCompleted();
    return;
  }
  done_ = OnChildrenAnimationCompleted.Subscribe([this, undo] {
    done_.Reset();
    // Skipped for an undo because each child does this in its own FinishUndo.
    if (!undo) deckKeeper_.SetLastCardToTouchable();
    OnCompleted();
  });
  // All children are waited for before the first one starts. A child without a clip lands inside
  // Start and could otherwise end the group before the rest have begun.
  for (const auto& c : children_) WaitComplete(c);
  // The loop runs over a copy because the last child's completion can lead to code that empties
  // children_.
  const auto list = children_;
  for (const auto& c : list) {
    if (undo)
      c->Undo();
    else
      c->Start();
  }
}

void TakeRewardedCardsAnimation::Stop() {
  BaseCardAnimation::Stop();
  for (auto& c : children_) c->Stop();
}

void TakeRewardedCardsAnimation::DoDestroy() {
  // Dropped first, so that destroying the children cannot report the group as complete.
  done_.Reset();
  ManagedCardAnimation::DoDestroy();
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  cards_.clear();
}

}  // namespace Tillbrook::Game
