#pragma once
// Small shared view parts: an object switcher that shows a list of objects one after another on a
// timer, switchable elements with active and inactive clips and the controller that lights the
// first N of them (the bet dots), a countdown label, and the dialog shadow's clips.
#include <functional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Camera;
class Canvas;
class ClipAsset;
class ClipPlayer;
class TextLabel;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class ObjectSwitcherWithTimer : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::vector<Platform::Handle<Platform::SceneObject>> objectsToSwitch_;
  float delaySeconds = 1;

  virtual void Init();
  void SetActive(bool isActive);
  void Restart();
  void ShowFirstElement();
  void StartSwitching();
  void StopSwitching();
  int currentIndex() const { return currentIndex_; }
  bool isActive() const { return isActive_; }
  std::string ClassName() const override { return "ObjectSwitcherWithTimer"; }

 protected:
  void Awake() override { Init(); }
  void OnEnable() override { SetActive(isActive_); }

 private:
  Platform::Routine Switching();
  Platform::RoutineHandle routine_;
  int currentIndex_ = 0;
  bool isActive_ = false;
};

class SwitchableUiElement : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::ClipPlayer> animation_;
  // The lit look of an element without clips (a placeholder look): on while active.
  Platform::Handle<Platform::SceneObject> litLook;
  bool IsActive = false;
  // "Active" / "Inactive", or their instant forms.
  void SetActive(bool isActive, bool instant);
  std::string ClassName() const override { return "SwitchableUiElement"; }
};

class SwitchableUiElementsController : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::vector<Platform::Handle<SwitchableUiElement>> switchableUiElements_;
  std::string ClassName() const override { return "SwitchableUiElementsController"; }
};

// Lights the first `progress` elements: element i is active exactly when i < progress, in the
// animated form (only the elements that change play a clip) and in the instant form alike.
class SwitchableUiElementsControllerProgress : public SwitchableUiElementsController {
 public:
  void SetProgress(int progress, bool instant);
  std::string ClassName() const override { return "SwitchableUiElementsControllerProgress"; }
};

// A countdown label: writes the seconds left in the title time format every frame until they run out.
class Timer : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::RectTransform> timerLayout_;
  Platform::Handle<Platform::TextLabel> timerText_;
  // The event manager's seconds left.
  std::function<int64_t()> secondsLeft;
  bool isEnded = false;
  std::function<void()> onTimerEnd;
  void UpdateTimerText();
  std::string ClassName() const override { return "Timer"; }

 protected:
  void Update() override;
};

class DialogShadowAnimation : public EventableAnimation {
 public:
  void Show();
  void Hide();
  std::string ClassName() const override { return "DialogShadowAnimation"; }
};

// Fills, when it starts, a clip that flies a UI element to the place of a target object (or from
// it): anchored-position curves shaped by two-key templates, and optionally a size change.
class AnimationSetter : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::shared_ptr<Platform::ClipAsset> targetAnimation;
  std::string controlledAnimationPropertyKey;  // the element's path below the clip's object
  Platform::AnimationCurve curveX, curveY;     // templates of two keys each
  Platform::Handle<Platform::RectTransform> uiElementTransform;
  float duration = 1;
  bool startPointIsVariative = false;
  bool fitSizeInTheEnd = false;
  Platform::Vector2 overrideSize{0, 0};
  bool fade = false;
  Platform::Handle<Platform::Canvas> canvasScaler_;
  Platform::Handle<Platform::RectTransform> target_;
  Platform::Handle<Platform::Camera> mainCamera;

  // The template's keys at times scaled by the duration with the given values; the tangents are
  // scaled by the values' rise over the duration. False (and nothing made) unless it has two keys.
  static bool GenerateCurve(const Platform::AnimationCurve& keyframes, const float values[2], float duration,
                            Platform::AnimationCurve& out);
  // The far end of the flight in the element's anchored space.
  static Platform::Vector2 FarEnd(Platform::Vector2 reference, Platform::Vector2 cameraPixels, Platform::Vector2 targetAnchorMin,
                                  Platform::Vector2 targetWorld, Platform::Vector2 elementScreen, Platform::Vector2 ownScale);
  // Fills targetAnimation; false when a part is missing or a template is malformed.
  bool Generate();
  std::string ClassName() const override { return "AnimationSetter"; }

 protected:
  void Start() override { Generate(); }
};

}  // namespace Tillbrook::Game
