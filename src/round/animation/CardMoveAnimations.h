#pragma once
// The card moves of a round's main road: a played field card flies onto the open deck on a jump
// arc (DropCardAnimation, clip "DropCard") while the cards it uncovered turn face up
// (OpenCardsAnimation of OpenCardAnimation, clips "Open" / "PreparedOpen", backwards "Close");
// DropAndOpenCardAnimation runs both. Undo plays each backwards: the card returns to where it was
// taken from by a state tween (SetStateCardAnimation and its family), uncovered cards turn down.
//
// Every clip-driven step completes on its clip's "ANIMATION_COMPLETED" (through the card's path
// animator). A card without a path animator or clip (a round in the instant mode, a card without
// its object) gets the step's end state at once, so the table ends the same either way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/table/CardAction.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Routine.h"
#include "round/animation/ManagedCardAnimation.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class Layers;
struct DropCardAnimationConfig;

// The jump of a drop: the apex's screen height for a start at screen height `startY` on a screen
// `screenHeight` pixels high.
float DropApexScreenY(float startY, float screenHeight, const DropCardAnimationConfig& config);
// The apex's world y of a jump from `start`, measured on the camera (the main camera when none;
// without any, on a field 10 units high centred on the origin).
float DropApexWorldY(Platform::Camera* camera, Platform::Vector3 start);
// The end angle of a drop's spin for a card at `angle` degrees, flying left or right.
float DropEndRotation(float angle, bool flyingLeft);

// Tweens a card back to a saved state; played only through Undo.
class SetStateCardAnimation : public BaseAnimation {
 public:
  SetStateCardAnimation(CardPtr card, CardState state);
  std::string_view ClassName() const override { return "SetStateCardAnimation"; }

  void Undo() override;
  void Stop() override;

  // The durations the steps would take now (for the checks of the steps' rules).
  float ScaleDuration() const;
  float PositionDuration() const;
  float RotationDurationY() const;
  float RotationDurationZ() const;

 protected:
  virtual void SetScaleState();
  virtual void SetPositionState(float maxDuration);
  virtual void SetPositionState();
  virtual void SetRotationState();
  virtual void AfterSequence() {}
  void DoDestroy() override;
  // Adds a tween of one value; without a running animation system the value is set at once.
  void AddTween(CardMoves::Property<float> property, float end, float duration, Platform::Ease ease = Platform::Ease::OutQuad);
  // The card's z turn and its face's y turn to the state's angles, each over its own time.
  void AddRotationTweens(float durationZ, float durationY);

  CardPtr card_;
  CardState state_;
  Platform::Sequence sequence_;
  bool hasSomeAnimation_ = false;
  bool tweened_ = false;
};

// Moves only, capped by the bonus card's return time.
class SetPositionCardAnimation : public SetStateCardAnimation {
 public:
  using SetStateCardAnimation::SetStateCardAnimation;
  std::string_view ClassName() const override { return "SetPositionCardAnimation"; }

 protected:
  void SetScaleState() override {}
  void SetPositionState() override;
  void SetRotationState() override {}
};

// The return of a dropped card: both rotations take 0.15 s.
class DropCardUndo : public SetStateCardAnimation {
 public:
  static constexpr float kRotationSeconds = 0.15f;
  using SetStateCardAnimation::SetStateCardAnimation;
  std::string_view ClassName() const override { return "DropCardUndo"; }

 protected:
  void SetRotationState() override;
};

// The return of a streak card: one rotation time for both turns, then the card closes.
class UndoAddingCardFromStreakAnimation : public SetStateCardAnimation {
 public:
  using SetStateCardAnimation::SetStateCardAnimation;
  std::string_view ClassName() const override { return "UndoAddingCardFromStreakAnimation"; }

 protected:
  void SetRotationState() override;
  void AfterSequence() override;
};

class OpenCardAnimation : public BaseCardAnimation {
 public:
  static constexpr float SPEED_OF_UNDO_OPEN_ANIMATION1 = 1.8f;

  OpenCardAnimation(CardPtr card, float delay, bool playSound, bool prepared);
  std::string_view ClassName() const override { return "OpenCardAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

  float delay() const { return delay_; }
  const std::string& clipName() const { return clip_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Wait();
  void BeginOpen();
  void FinishOpen();
  void FinishClose();
  void OnLabel(LabelsOfAnimation label);

  CardPtr card_;
  float delay_;
  bool playSound_;
  std::string clip_;
  Platform::RoutineHandle routine_;
  Platform::Handle<AuxiliaryCardAnimation> auxiliary_;
  Platform::Subscription subscription_;
};

class OpenCardsAnimation : public BaseCardAnimation {
 public:
  OpenCardsAnimation(CardList cards, bool orderByIndex, bool playSound, bool prepared);
  OpenCardsAnimation(CardList cards, std::vector<int32_t> delayedCardsId, float commonDelay, bool playSound, bool prepared);
  std::string_view ClassName() const override { return "OpenCardsAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

  const std::vector<std::shared_ptr<OpenCardAnimation>>& children() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  void AllDone();

  CardList cards_;
  bool orderByIndex_ = false;
  bool playSound_ = false;
  bool prepared_ = false;
  std::optional<std::vector<int32_t>> delayedCardsId_;
  float commonDelay_ = 0;
  std::vector<std::shared_ptr<OpenCardAnimation>> children_;
  Platform::Subscription childrenDone_;
};

class DropCardAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "DropCard";

  DropCardAnimation(CardPtr card, Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers, Platform::Camera* camera,
                    int32_t droppedCardNum);
  std::string_view ClassName() const override { return "DropCardAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // The apex's world y for the flight from `start`.
  float ApexWorldY(Platform::Vector3 start) const;

 protected:
  virtual void OnAnimationCompleted();
  // The flight's clip and its tracks from the card's place to the open deck.
  virtual const char* FlightClip() const { return kClip; }
  virtual void SetFlightTracks(AuxiliaryCardAnimation& a, Platform::Vector3 start, Platform::Vector3 end);
  void DoDestroy() override;

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  Platform::Camera* camera_;
  int32_t droppedCardNum_;
  Platform::Vector3 originalPosition_;
  std::shared_ptr<BaseAnimation> undoChild_;
  Platform::Subscription undoDone_;
};

// Waits for both children and starts them, the second unless starting the first has destroyed the
// parent (a move may complete, and its completion end the parent, inside its own start).
void StartAlongside(BaseAnimation& parent, std::shared_ptr<BaseAnimation> first, std::shared_ptr<BaseAnimation> second);

// A move of one card, then the cards it uncovered turning up: the base of the composite moves. It
// owns the two steps, stops, cuts short and destroys both, and plays both back on undo; a subclass
// makes the steps, says when the opening starts and what is put right once the undo has played.
class MoveAndOpenAnimation : public BaseCardAnimation {
 public:
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

 protected:
  MoveAndOpenAnimation(CardPtr card, CardList openedCards, bool undoWaitsForOpening);
  // The move and the opening together; completes when both have.
  void StartTogether();
  // Runs when the undo has played back, before the completion.
  virtual void AfterUndo() {}
  void DoDestroy() override;

  CardPtr card_;
  CardList opened_;
  std::shared_ptr<BaseAnimation> move_;
  std::shared_ptr<OpenCardsAnimation> open_;
  Platform::Subscription done_;

 private:
  // Whether the undo also waits for the cards to turn down again.
  bool undoWaitsForOpening_;
};

// With an extra position (a lock the card opened) the card flies through it. The cards named in
// `delayedCardIds` (a basket's card, freed by the drop) open `delay` seconds after the others.
class DropAndOpenCardAnimation : public MoveAndOpenAnimation {
 public:
  DropAndOpenCardAnimation(CardPtr card, Platform::Vector3 originalPosition, CardList openedCards, std::shared_ptr<Layers> layers,
                           int32_t droppedCardAmount, Platform::Camera* camera, Platform::Vector3 extraPosition,
                           std::vector<int32_t> delayedCardIds = {}, float delay = 0);
  // The same with a flight of another kind (a special card's own).
  DropAndOpenCardAnimation(CardPtr card, std::shared_ptr<BaseAnimation> drop, CardList openedCards);
  std::string_view ClassName() const override { return "DropAndOpenCardAnimation"; }

  void OnInitialStart() override;

  const std::shared_ptr<BaseAnimation>& drop() const { return move_; }
  const std::shared_ptr<OpenCardsAnimation>& open() const { return open_; }

 protected:
  void AfterUndo() override;
};

}  // namespace Tillbrook::Game
