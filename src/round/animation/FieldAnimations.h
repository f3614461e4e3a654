#pragma once
// Moves of many field cards and of cards leaving the game: the cleared pattern slides off to the
// left (DisappearCardsPatternAnimation), the next pattern slides in from the right and hands the
// table back (AppearsCardsPatternAnimation), and a card removed to the cloud is thrown off the
// screen while the cards it freed open (FlyAwayCardAnimation); a moving pattern slides the whole
// field along one axis and opens what the slide uncovered (MoveFieldAnimation); cards shown on the
// field during a round are dealt in and the face-up ones turn (ShowCardsAnimation).
#include <map>
#include <memory>
#include <vector>

#include "game/table/LevelRecords.h"
#include "platform/anim/Tween.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/AnimationData.h"
#include "round/animation/CardMoveAnimations.h"

namespace Platform {
class Camera;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class Layers;
class LevelModel;
class SceneLockManager;

enum class FlyingAwayDirection : int32_t { None = 0, Around = 1, OnlyLeft = 2, OnlyRight = 3 };

class DisappearCardsPatternAnimation : public BaseCardAnimation {
 public:
  static constexpr float kSeconds = 2.0f;
  static constexpr float kShift = 22.5f;
  DisappearCardsPatternAnimation(DisappearCardsPatternAnimationData data, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "DisappearCardsPatternAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  DisappearCardsPatternAnimationData data_;
  std::shared_ptr<Layers> layers_;
  Platform::Sequence sequence_;
};

class AppearsCardsPatternAnimation : public BaseCardAnimation {
 public:
  static constexpr float kSeconds = 2.0f;
  static constexpr float kShift = 20.0f;
  AppearsCardsPatternAnimation(AppearsCardsPatternAnimationData data, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "AppearsCardsPatternAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  void Done();

  AppearsCardsPatternAnimationData data_;
  std::shared_ptr<Layers> layers_;
  Platform::Sequence sequence_;
};

class FlyAwayCardAnimation : public ManagedCardAnimation {
 public:
  static constexpr float kSeconds = 3.0f;
  static constexpr float kDistance = 15.0f;
  static constexpr float kSpread = 0.35f;

  FlyAwayCardAnimation(CardPtr card, std::vector<std::shared_ptr<BaseAnimation>> childAnimations, FlyingAwayDirection direction);
  std::string_view ClassName() const override { return "FlyAwayCardAnimation"; }

  void OnInitialStart() override;
  // Nothing flies back: the undo completes at once (the card's place is the undo's of the model).
  void Undo() override;

  // The angle of the throw for a card at (x, y) before the random spread.
  static float BaseAngle(float x, float y, FlyingAwayDirection direction);

 protected:
  void DoDestroy() override;

 private:
  CardPtr card_;
  std::vector<std::shared_ptr<BaseAnimation>> children_;
  FlyingAwayDirection direction_;
  Platform::Sequence sequence_;
};

// The data of a "MOVE_FIELD" card action, made by a moving pattern.
struct MovingPatternAnimationData {
  enum class MovingVector : int32_t { Horizontal = 0, Vertical = 1 };
  // The field's coordinate on the table along the axis after and before the slide.
  float MoveTo = 0;
  float MoveFrom = 0;
  // The cards the slide uncovered.
  CardList UnlockedCards;
  MovingVector Vector = MovingVector::Horizontal;
  // The round's background, which a vertical slide scrolls along (none: only the field moves).
  Platform::Handle<Platform::RectTransform> Background;
  // The whole pattern's extent along the axis (vertical patterns; 0 for horizontal ones).
  float FieldSize = 0;
};

// Slides the field (every card layer with it) to the pattern's next place over 1 s and opens the
// uncovered cards; the queue is not held: it completes at once and the slide plays on. The undo
// slides back over 0.3 s and closes those cards again. The last slide, background scroll and
// opening are kept for all instances, so the next move replaces them.
class MoveFieldAnimation : public BaseAnimation {
 public:
  static constexpr float kSeconds = 1.0f;
  static constexpr float kUndoSeconds = 0.3f;

  MoveFieldAnimation(MovingPatternAnimationData data, std::shared_ptr<Layers> field);
  std::string_view ClassName() const override { return "MoveFieldAnimation"; }

  void OnInitialStart() override;
  void Undo() override;

  // The background's anchored y for the field at `fieldAt` (its height over its parent's, scaled by
  // how far the field has gone through the pattern).
  static float BackgroundY(float backgroundHeight, float parentHeight, float fieldAt, float fieldSize);
  // Puts the slide's background (a vertical slide's, when it has one) where it rests for the field at
  // `fieldAt`, at once.
  static void PlaceBackground(const MovingPatternAnimationData& data, float fieldAt);
  // Forgets the class-wide slide, scroll and opening (the round's end).
  static void Reset();

 private:
  void Slide(float to, float seconds);
  void Scroll(float fieldAt, float seconds);

  MovingPatternAnimationData data_;
  std::shared_ptr<Layers> field_;
  static inline Platform::Tween lastFieldTween_;
  static inline Platform::Tween lastBackgroundTween_;
  static inline std::shared_ptr<OpenCardsAnimation> lastOpenCards_;
};

// Field cards dealt in during a round: each flies in by its start record, then the face-up cards
// turn in their opening order; completing releases the touch lock.
class ShowCardsAnimation : public BaseCardAnimation {
 public:
  struct Data {
    CardList cardsOnField;
  };

  ShowCardsAnimation(Data data, CardList openedCards, const LevelModel* levelModel, Platform::Camera* camera,
                     std::shared_ptr<Layers> layers, Platform::Handle<SceneLockManager> sceneLock);
  std::string_view ClassName() const override { return "ShowCardsAnimation"; }

  void OnInitialStart() override;
  const std::vector<std::shared_ptr<BaseAnimation>>& children() const { return children_; }

 protected:
  void BeforeCompleted() override;
  void DoDestroy() override;

 private:
  void OpenCards();

  Data data_;
  CardList openedCards_;
  std::map<int32_t, StartCardAnimationModel> models_;
  Platform::Camera* camera_;
  std::shared_ptr<Layers> layers_;
  Platform::Handle<SceneLockManager> sceneLock_;
  std::vector<std::shared_ptr<BaseAnimation>> children_;
  std::shared_ptr<OpenCardsAnimation> openCards_;
  Platform::Subscription done_;
};

}  // namespace Tillbrook::Game
