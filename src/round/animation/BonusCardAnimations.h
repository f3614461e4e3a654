#pragma once
// The bonus card's drop, played when the last card covering it leaves the field. The bonus card
// flies to the middle of the field while the cards it covered open (BonusCardAppearAnimation); it
// then gives its cards one by one, its number counting down, each card flying into its slot of the
// deck (DropCardsFromBonusCardAnimation, AddCardToDeckForBonusAnimation); then it leaves upwards
// (BonusCardDisappearAnimation). The table takes no taps until the cards are given, but a touch
// anywhere hurries the giving: the rest leave 0.1 s apart and the taps come back at once.
//
// However the drop ends before its cards have landed (a draw takes one of them while they fly, the
// round stops it), every card not yet in the deck goes straight into its slot, shown and face down,
// and the deck counts it: no card is left unseen at the middle of the table.
//
// Undo plays it all back: the given cards fly back to the bonus card's old place and vanish, the
// bonus card returns to its place, the cards it uncovered turn face down again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/ManagedCardAnimation.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class BonusCard;
class CardStorage;
class Layers;

// What the bonus card's drop needs of the round's touch input: a lock of the table's taps by an
// owner (touches are still reported while it holds), and the event raised by every touch.
struct RoundTaps {
  std::function<void(const void* owner)> lock;
  std::function<void(const void* owner)> unlock;
  Platform::Event<>* onTouch = nullptr;
};

// The sound of the n-th card a bonus card gives (from 1); the ninth sound serves every later card.
SoundKey BonusCardDropSound(int32_t number);

// Returns a card to a saved place: the move is capped by the bonus card's return time, and the card
// turns only in its plane, the short way.
class UndoBonusCard : public SetStateCardAnimation {
 public:
  using SetStateCardAnimation::SetStateCardAnimation;
  std::string_view ClassName() const override { return "UndoBonusCard"; }

 protected:
  void SetPositionState() override;
  void SetRotationState() override;
};

class BonusCardAppearAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "AppearingOfBonusCardAnimation";

  BonusCardAppearAnimation(std::shared_ptr<BonusCard> bonusCard, Platform::Vector3 originalPosition,
                           std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "BonusCardAppearAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;
  // Ends the flight at once, the card in the middle (a touch hurries the whole drop).
  void Hurry();

 protected:
  void DoDestroy() override;

 private:
  void Finish();

  std::shared_ptr<BonusCard> bonus_;
  Platform::Vector3 originalPosition_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<BaseAnimation> undoCard_;
  Platform::Subscription undoDone_;
};

class BonusCardDisappearAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "DisappearingOfBonusCardAnimation";

  BonusCardDisappearAnimation(std::shared_ptr<BonusCard> card, std::shared_ptr<Layers> layers, Platform::Camera* camera);
  std::string_view ClassName() const override { return "BonusCardDisappearAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // Where the card leaves to: half a card above the top edge of the screen.
  static float TopEdgeY(Platform::Camera* camera);

 protected:
  void DoDestroy() override;

 private:
  void Finish();

  std::shared_ptr<BonusCard> card_;
  std::shared_ptr<Layers> layers_;
  Platform::Camera* camera_;
};

class AddCardToDeckForBonusAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "DropBonusCard";

  AddCardToDeckForBonusAnimation(CardPtr card, std::shared_ptr<BonusCard> bonusCard, Platform::Vector3 originalPosition,
                                 std::shared_ptr<Layers> layers, Platform::Camera* camera);
  std::string_view ClassName() const override { return "AddCardToDeckForBonusAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // The card's slot in the deck row, by its place among the deck's cards.
  Platform::Vector3 EndPoint() const;
  bool Landed() const { return landed_; }
  // The card in its deck slot at once, counted by the deck (no completion is reported).
  void SnapIntoDeck();
  // The same for any card the deck still waits for: shown, face down, upright, in its slot.
  static void PutIntoDeck(const CardPtr& card, const Layers& layers);

 protected:
  void DoDestroy() override;

 private:
  void Land(bool complete);
  void FinishUndo();

  CardPtr card_;
  std::shared_ptr<BonusCard> bonus_;
  Platform::Vector3 originalPosition_;
  std::shared_ptr<Layers> layers_;
  Platform::Camera* camera_;
  std::shared_ptr<BaseAnimation> undoAnimation_;
  Platform::Subscription undoDone_;
  bool landed_ = false;
};

class DropCardsFromBonusCardAnimation : public BaseCardAnimation {
 public:
  static constexpr const char* kClip = "AppearingOfAdditionalCard";
  // Between two cards of a hurried giving.
  static constexpr float kHurriedStep = 0.1f;

  DropCardsFromBonusCardAnimation(std::shared_ptr<BonusCard> bonusCard, Platform::Vector3 originalPosition, CardList addedCards,
                                  std::shared_ptr<Layers> layers, Platform::Camera* camera, RoutineHostHandle routines);
  std::string_view ClassName() const override { return "DropCardsFromBonusCardAnimation"; }

  // Raised when the bonus card starts to leave (every card given or on its way).
  Platform::Event<> onFinalAnimationWasStarted;

  void OnInitialStart() override;
  void Stop() override;
  // The cards not given yet leave 0.1 s apart, starting now.
  void Skip();

  int32_t Released() const { return counter_; }
  bool FinalStarted() const { return finalStarted_; }

 protected:
  void DoDestroy() override;

 private:
  void OnLabel(LabelsOfAnimation label);
  void ReleaseNext();
  void Final();
  void StopRoutines();
  std::shared_ptr<AddCardToDeckForBonusAnimation> MakeFlight(const CardPtr& card);
  Platform::Routine ReleaseLater(std::shared_ptr<AddCardToDeckForBonusAnimation> flight, float delay, int32_t number);

  std::shared_ptr<BonusCard> bonus_;
  Platform::Vector3 originalPosition_;
  CardList added_;
  std::shared_ptr<Layers> layers_;
  Platform::Camera* camera_;
  RoutineHostHandle routines_;
  std::vector<std::shared_ptr<BaseAnimation>> animations_;
  std::vector<Platform::RoutineHandle> handles_;
  Platform::Subscription auxiliaryEvents_;
  Platform::Subscription childrenDone_;
  int32_t counter_ = 0;
  int32_t counterCards_ = 0;
  bool finalStarted_ = false;
};

class DropBonusCardAnimation : public BaseCardAnimation {
 public:
  DropBonusCardAnimation(std::shared_ptr<BonusCard> bonusCard, CardList addedCards, CardList openedCards,
                         std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> storage, Platform::Camera* camera,
                         RoundTaps taps, Platform::Vector3 originalPosition, RoutineHostHandle routines, bool giveCardsFast);
  std::string_view ClassName() const override { return "DropBonusCardAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

  const std::shared_ptr<DropCardsFromBonusCardAnimation>& release() const { return release_; }
  bool TapsGivenBack() const { return unlocked_; }

 protected:
  void DoDestroy() override;

 private:
  void OnTouch();
  void Release();
  void Finish();
  void FinishUndo();
  void GiveTapsBack();
  void StopListeningToTouches();
  // Every given card that has not landed goes into its deck slot; the bonus card leaves the table.
  void SnapCards();
  void DestroyChildren();

  std::shared_ptr<BonusCard> bonus_;
  CardList added_;
  CardList opened_;
  std::shared_ptr<Layers> layers_;
  std::weak_ptr<CardStorage> storage_;
  Platform::Camera* camera_;
  RoundTaps taps_;
  Platform::Vector3 originalPosition_;
  RoutineHostHandle routines_;
  bool giveCardsFast_;
  std::shared_ptr<BonusCardAppearAnimation> appear_;
  std::shared_ptr<OpenCardsAnimation> open_;
  std::shared_ptr<DropCardsFromBonusCardAnimation> release_;
  std::vector<std::shared_ptr<BaseAnimation>> undoChildren_;
  Platform::Subscription touches_;
  Platform::Subscription final_;
  Platform::Subscription childrenDone_;
  bool unlocked_ = false;
  bool snapped_ = false;
};

}  // namespace Tillbrook::Game
