#pragma once
// The deck's animations: the draw (the top deck card turns onto the open deck, "TakeCard"), the
// re-lay of the deck row after every change of its content, and the streak's reward cards flying
// from the streak meter into the deck (one "RadevoFlying...RewardCard" clip per card).
//
// The deck is a row: the top card (last of the deck place) lies at the deck layer's position and
// each next card 0.15 x SCALE_FACTOR further left in the deck layer's space, up to 20 steps; deeper
// cards share the last step. The top card is drawn highest.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {

class Layers;

class MoveCardsIntoDeckAnimation : public ManagedCardAnimation {
 public:
  static constexpr float kMoveSeconds = 0.4f;

  // The cards of the deck in deck order (top last) and the cards still flying into it (they keep
  // their own positions; their flights place them).
  MoveCardsIntoDeckAnimation(CardList cardsInDeck, CardList cardsInFlying);

  std::string_view ClassName() const override { return "MoveCardsIntoDeckAnimation"; }

  // The local x of the card `placesBelowTop` places under the top, and its draw order in a deck of
  // `deckSize` cards (the bottom card lowest).
  static float TargetLocalX(int32_t placesBelowTop);
  static int32_t DrawOrder(int32_t placesBelowTop, int32_t deckSize);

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

// A card flying on its path animator's clip into its slot of the deck row. The slot follows the
// row while the card flies (a draw, another card joining or leaving moves it), and the card lands
// in it face down, upright and at rest. The streak's reward cards and the boosters' cards fly so.
class DeckSlotFlightAnimation : public ManagedCardAnimation {
 public:
  // The card's slot of the deck row on the table, by its place among the deck's cards.
  Platform::Vector3 EndPoint() const;
  const std::string& clip() const { return clip_; }
  const CardPtr& card() const { return card_; }

 protected:
  DeckSlotFlightAnimation(CardPtr card, std::shared_ptr<Layers> layers, std::string clip);
  // Keeps the end of the path's `channel` (the x the flight ends at) on the slot while it flies.
  void FollowSlot(AuxiliaryCardAnimation::Channel channel);
  // The flight stops where it is: no more clip events, slot changes or clips.
  void StopFlight();
  // The card lies in its slot and the deck knows it; `topTouchable`: the deck's top card takes
  // touches again (a flight of a group leaves that to the group's end).
  void LandInSlot(bool topTouchable);
  void DoDestroy() override;

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  std::string clip_;
};

// Where a reward card leaves the streak meter: its place on the table, its turn and its size.
struct RewardCardTemplate {
  Platform::Vector3 position;
  float rotationZ = 0;
  float scale = 1;
};

// One reward card flies from its template into its slot of the deck row, turning once, and lands
// face down; the slot follows the row while it flies. Its undo (a fresh instance made with the undo
// end point) tweens the card back to that point, closed, and takes it out of play.
class AddCardInDeckForQuestAnimation : public DeckSlotFlightAnimation {
 public:
  // The clips of the first, second and third card of a reward; later cards play the third.
  static const char* ClipFor(int32_t numberOfCard);

  AddCardInDeckForQuestAnimation(CardPtr card, std::shared_ptr<Layers> layers, RewardCardTemplate start, int32_t numberOfCard);
  AddCardInDeckForQuestAnimation(CardPtr card, std::shared_ptr<Layers> layers, Platform::Vector3 undoEndPoint);
  std::string_view ClassName() const override { return "AddCardInDeckForQuestAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

 protected:
  void DoDestroy() override;

 private:
  void FinishUndo();

  RewardCardTemplate start_;
  Platform::Vector3 undoEndPoint_;
  std::shared_ptr<BaseAnimation> undoChild_;
  Platform::Subscription undoDone_;
};

// The streak's reward: every rewarded card flies from the meter into the deck; then the deck's top
// card is the only touchable one. Without a card it completes at once.
class TakeRewardedCardsAnimation : public ManagedCardAnimation {
 public:
  // The meter's templates for the cards of a reward (the n-th card takes the n-th, the last one
  // serves the rest), the template used when the meter gives none, and where an undone card goes.
  struct Origin {
    std::vector<RewardCardTemplate> templatesForCards;
    RewardCardTemplate defaultCardRewardTemplate;
    Platform::Vector3 endPointForUndoReward;
  };

  TakeRewardedCardsAnimation(CardList cards, Origin origin, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "TakeRewardedCardsAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  const std::vector<std::shared_ptr<AddCardInDeckForQuestAnimation>>& children() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  void RunChildren(bool undo);

  CardList cards_;
  Origin origin_;
  std::shared_ptr<Layers> layers_;
  std::vector<std::shared_ptr<AddCardInDeckForQuestAnimation>> children_;
  Platform::Subscription done_;
};

}  // namespace Tillbrook::Game
