#pragma once
// The deck's animations: the draw (the top deck card turns onto the open deck, "TakeCard") and
// the re-lay of the deck row after every change of its content.
//
// The deck is a row: the top card (last of the deck place) lies at the deck layer's position and
// each next card 0.15 x SCALE_FACTOR further left in the deck layer's space, up to 20 steps; deeper
// cards share the last step. The top card is drawn highest.
#include <string>

#include "game/animation/ManagedCardAnimation.h"
#include "platform/anim/Tween.h"

namespace Tillbrook::Game {

class Layers;

class MoveCardsIntoDeckAnimation : public ManagedCardAnimation {
 public:
  static constexpr float kMoveSeconds = 0.4f;

  // The cards of the deck in deck order (top last) and the cards still flying into it (they keep
  // their own positions; their flights place them).
  MoveCardsIntoDeckAnimation(CardList cardsInDeck, CardList cardsInFlying);

  std::string_view ClassName() const override { return "MoveCardsIntoDeckAnimation"; }

  // The local x of the card `placesBelowTop` places under the top, and its draw order.
  static float TargetLocalX(int32_t placesBelowTop);
  static int32_t DrawOrder(int32_t placesBelowTop);

  void OnInitialStart() override;
  // A re-lay that replaces this one takes the cards from where they are: the moves stop here.
  void Stop() override;

 protected:
  void DoDestroy() override;

 private:
  CardList cardsInDeck_;
  CardList cardsInFlying_;
  Platform::Sequence sequence_;
};

class MoveFromDeckToOpenDeckAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "TakeCard";

  MoveFromDeckToOpenDeckAnimation(CardPtr card, std::shared_ptr<Layers> layers);

  std::string_view ClassName() const override { return "MoveFromDeckToOpenDeckAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

 protected:
  virtual float UndoSpeed() const { return -1.0f; }
  void DoDestroy() override;

 private:
  void SetTracks();
  void FinishDraw();
  void FinishUndo();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
};

}  // namespace Tillbrook::Game
