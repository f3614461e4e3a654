/*
 * Moves cards along the deck row and between the deck and the open deck. The re-lay computes a
 * place and draw order for every living card of the row and slides those that are out of place.
 * The draw plays one clip forward, and its undo plays the same clip backwards over the same
 * tracks; a label of the clip leads to FinishDraw or FinishUndo, which put the card exactly in
 * place and inform the deck keepers. When tweens or the clip are not available, the same end state
 * is set at once.
 */
#include "game/animation/DeckAnimations.h"

#include <algorithm>

#include "game/animation/CardAnimationConfigs.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"

namespace Tillbrook::Game {

// ---- the deck row ----

MoveCardsIntoDeckAnimation::MoveCardsIntoDeckAnimation(CardList cardsInDeck, CardList cardsInFlying)
    : cardsInDeck_(std::move(cardsInDeck)), cardsInFlying_(std::move(cardsInFlying)) {}

// The depth is clamped to the visible size, and the minus sign sends deeper cards left. With a
// limit of 20, 3 places down gives -0.45 x SCALE_FACTOR, while 20 and 25 places down both give -3
// x SCALE_FACTOR.
float MoveCardsIntoDeckAnimation::TargetLocalX(int32_t placesBelowTop) {
  const int32_t steps =
      std::min(std::max(placesBelowTop, 0), CardsOrderInLayerManager::Instance().MAX_SIZE_VISIBLE_DECK_FROM_CFG);
  return -(FieldScale::SCALE_FACTOR * 0.15f * static_cast<float>(steps));
}

// Unlike the x position, the order is not clamped at the visible size, so cards stacked on the
// last step still differ. With a limit of 20 the top gets base + 20 and the card 25 places down
// base - 5, but not less than 0.
int32_t MoveCardsIntoDeckAnimation::DrawOrder(int32_t placesBelowTop) {
  const auto& order = CardsOrderInLayerManager::Instance();
  return std::max(order.GetDeckOrderInLayer() + order.MAX_SIZE_VISIBLE_DECK_FROM_CFG - placesBelowTop, 0);
}

void MoveCardsIntoDeckAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  sequence_.Kill();
  const bool tweened = CardAnimationConfigs::IsReal() && Platform::AnimationSystem::FindCurrent() != nullptr;
  sequence_ = tweened ? Platform::Sequence::Create() : Platform::Sequence();
  bool anyMove = false;
  int32_t i = 0;
  // Walks from the back, where the top card is, so i is the depth. It also counts cards skipped
  // below, which keeps the places of the others unchanged.
  for (auto it = cardsInDeck_.rbegin(); it != cardsInDeck_.rend(); ++it, ++i) {
    const CardPtr card = *it;
    if (!CardMoves::Alive(card)) continue;
    card->TouchDisable();
    card->SetOrderIndex(DrawOrder(i));
    // A card in flight gets its draw order and touch lock above, but no tween, which would pull
    // against its flight.
    if (std::find(cardsInFlying_.begin(), cardsInFlying_.end(), card) != cardsInFlying_.end()) continue;
    const float target = TargetLocalX(i);
    Platform::Vector3 local = card->LocalPosition();
    if (local.x == target && local.y == 0) continue;
    if (!tweened) {
      card->SetLocalPosition(Platform::Vector3(target, 0, local.z));
      continue;
    }
    // The card also settles onto the row's line, so a card that landed a little off joins it.
    std::weak_ptr<BaseCard> weak = card;
    // The tween holds the card weakly, so it does not keep a removed card alive; the getter then
    // returns a default vector and the setter does nothing.
    auto get = [weak]() -> Platform::Vector3 {
      auto c = weak.lock();
      return c ? c->LocalPosition() : Platform::Vector3();
    };
    auto set = [weak](Platform::Vector3 v) {
      if (auto c = weak.lock(); CardMoves::Alive(c)) c->SetLocalPosition(v);
    };
    // Every move is inserted at time 0, so the whole row slides together and takes 0.4 s, however
    // many cards move.
    sequence_.Insert(0, Platform::Tweens::To(get, set, Platform::Vector3(target, 0, local.z), kMoveSeconds));
    anyMove = true;
  }
  // With nothing to tween there is no sequence end to wait for, so completion is reported here.
  if (!tweened || !anyMove) {
    sequence_.Kill();
    OnCompleted();
    return;
  }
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

// Sets the start and end for the forward direction. Undo uses these same tracks and gets the way
// back from the negative speed.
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
  card_->Show();
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  card_->TouchDisable();
  deckKeeper_.AddAnimationForRemoveCardFromDeck(card_);
  openDeckKeeper_.StartFlyingAnimationForCard(card_);
  SetTracks();
  auto* a = Aux();
  // Listening starts before Play, so that a label at the very start of the clip is not missed.
  Listen(a);
  if (!a || !a->Play(kClip)) {
    FinishDraw();
    return;
  }
  a->Show();
}

// Ends the draw from the clip's label or straight from the start when no clip plays. The completed
// check makes a second call harmless, and the open deck is told the flight is over even if the
// card is gone.
void MoveFromDeckToOpenDeckAnimation::FinishDraw() {
  if (completed) return;
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) {
    if (layers_) CardMoves::SetWorldPosition(card_, layers_->openDeck->origin);
    card_->SetRotationZ(0);
    card_->SetRotationX(0);
  }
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
  card_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  deckKeeper_.AddAnimationForCardInFlyingToDeck(card_);
  openDeckKeeper_.RemoveCardOpenDeck(card_);
  auto* a = Aux();
  Platform::ClipState* state = a ? a->State(kClip) : nullptr;
  if (!state) {
    FinishUndo();
    return;
  }
  // An undo in mid-flight turns round where the clip stands, for example at 0.2 of 0.35. A time of
  // 0 means there is no position to resume, so it starts from the full length.
  const float time = state->time() > 0 ? state->time() : state->length();
  SetTracks();
  Listen(a);
  a->Play(kClip, UndoSpeed(), time);
  a->Show();
}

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
    deckKeeper_.RegisterCardInDeck(card_);
  }
  // The card is registered by now on both branches, so the choice of the touchable card and the
  // new layout take it into account.
  deckKeeper_.SetLastCardToTouchable();
  deckKeeper_.UpdatePositionForAllCards();
  OnCompleted();
}

// Each direction ends on the label it reaches last. TakeCard has PREPARING_COMPLETED at time 0, so
// a forward draw that accepted it would finish as it began.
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

// Takes the card back out of the open deck only for a draw still under way. A finished draw keeps
// its card there, and Undo has already removed it.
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
