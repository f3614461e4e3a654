#pragma once
// The two star views of the round's HUD. The streak star fills as the current streak purpose
// progresses and empties when the purpose changes; the star counter shows the stars won so far in
// the round (always the streak's total, whatever a caller passes) and is where flying stars land.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/endround/RoundHudHooks.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class GameSessionModel;
class RadevoStreakManager;

class GUIStreakStarMeterManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kFillSeconds = 0.5f;
  static constexpr float kHideSeconds = 0.25f;

  Platform::Handle<Platform::Image> star_;

  void Init();
  void SetProgress(float value);
  // Animates the fill to `value`; `callback` when done. A fill still running completes first.
  void ShowProgress(float value, std::function<void()> callback);
  // Hides the star; `callback` once hidden (at once when it is hidden already). A progress that
  // arrives while hiding cancels the hide: its callback is called then, never lost.
  void Hide(std::function<void()> callback);
  void Destroy();

  float fill() const;
  bool hidden() const { return hidden_; }
  std::string ClassName() const override { return "GUIStreakStarMeterManager"; }

 protected:
  void Update() override;

 private:
  Platform::Routine HideRoutine();
  void CallFillCallback();

  bool hidden_ = false;
  bool filling_ = false;
  float from_ = 0, to_ = 0, elapsedSeconds_ = 0;
  Platform::RoutineHandle hideRoutine_;
  std::function<void()> fillCallback_;
  std::function<void()> hideCallback_;
};

class GUIStarStorageManager : public Corvanta::Core::Structure::BaseComponent, public IStarCounter {
 public:
  static constexpr float kCountSeconds = 0.8f;

  Platform::Handle<Platform::TextLabel> value_;
  Platform::Handle<Platform::SceneObject> anchor_;
  Platform::Handle<Platform::SceneObject> tooltip_;

  void Init(std::shared_ptr<RadevoStreakManager> streakManager, std::shared_ptr<GameSessionModel> session);
  // Counts to the streak manager's current star count, whatever the argument.
  void UpdateValueView(int32_t value);
  void ShowStars(int32_t stars) override { UpdateValueView(stars); }
  Platform::Vector3 GteStarPosition() const;
  void ShowTooltip();
  void Show();
  void Hide();
  void Destroy();

  int32_t shownValue() const { return shown_; }
  int32_t targetValue() const { return target_; }
  std::string ClassName() const override { return "GUIStarStorageManager"; }

 protected:
  void Update() override;

 private:
  std::weak_ptr<RadevoStreakManager> streakManager_;
  int32_t shown_ = 0, target_ = 0, start_ = 0;
  float elapsed_ = 0;
};

}  // namespace Tillbrook::Game
