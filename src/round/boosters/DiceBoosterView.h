#pragma once
// The dice of the extra-cards booster: a die drawn from shapes over the table that rolls (tumbling
// through its faces), settles on the number of cards it brings, and goes. The cards start flying a
// moment after it has settled.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class SpriteRenderer;
}

namespace Tillbrook::Game {

class DicesBooster : public Platform::Component {
 public:
  static constexpr float kRollSeconds = 0.6f;
  static constexpr float kFaceSeconds = 0.08f;
  static constexpr float kCountSeconds = 0.4f;
  // After the count has started, the cards start flying.
  static constexpr float kCardsAfterCount = 0.2f;
  static constexpr float kDisappearSeconds = 0.3f;
  static constexpr float kSize = 1.2f;

  std::string ClassName() const override { return "DicesBooster"; }
  // The die at `world`, under `parent`, hidden until shown.
  static DicesBooster* Create(Platform::SceneObject& parent, Platform::Vector3 world);

  // Rolls and settles on `value` (1 to 6; another value rolls and settles on no face), calls
  // `appeared` when the cards may fly, and `done` when the die has gone.
  void Show(int32_t value, std::function<void()> appeared, std::function<void()> done);
  void Destroy();

  // The face shown now (0: none), whether it still rolls.
  int32_t Face() const { return face_; }
  bool Rolling() const { return rolling_; }
  const std::vector<Platform::Handle<Platform::SceneObject>>& numbers() const { return numbers_; }

 private:
  Platform::Routine Run(int32_t value, std::function<void()> appeared, std::function<void()> done);
  void ShowFace(int32_t face);
  void SetScale(float s);

  std::vector<Platform::Handle<Platform::SceneObject>> numbers_;
  int32_t face_ = 0;
  bool rolling_ = false;
  Platform::RoutineHandle routine_;
};

// The die's appearance in the extra-cards animation: it completes when the die has gone.
class BoosterDiceAppearAnimation : public BaseAnimation {
 public:
  BoosterDiceAppearAnimation(Platform::Handle<DicesBooster> dice, int32_t value, std::function<void()> appeared);
  std::string_view ClassName() const override { return "BoosterDiceAppearAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Handle<DicesBooster> dice_;
  int32_t value_;
  std::function<void()> appeared_;
};

}  // namespace Tillbrook::Game
