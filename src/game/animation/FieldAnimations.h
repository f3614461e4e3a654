#pragma once
// Moves of many field cards and of cards leaving the game: the cleared pattern slides off to the
// left (DisappearCardsPatternAnimation), the next pattern slides in from the right and hands the
// table back (AppearsCardsPatternAnimation), and a card removed to the cloud is thrown off the
// screen while the cards it freed open (FlyAwayCardAnimation).
#include <memory>
#include <vector>

#include "game/animation/AnimationData.h"
#include "game/animation/CardMoveAnimations.h"

namespace Tillbrook::Game {

class Layers;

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

}  // namespace Tillbrook::Game
