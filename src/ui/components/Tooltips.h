#pragma once
// Tooltips that explain a HUD element or a reward and go away at the player's next touch anywhere.
// Tooltip: a text bubble with appear and disappear clips. TooltipDialog: a panel that can also be
// shown for a while and locked off, and does not reopen within 300 ms of its last opening.
// GameTooltip: any object that closes itself at the next touch. A touch that closes a Tooltip or a
// GameTooltip cannot reopen it within 240 ms (the tapped element's own handler runs in the same touch).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
class CanvasGroup;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class RoutineManager;

// The touch module's two touch-down events (target or none, screen point).
struct TouchEvents {
  using Touch = Platform::Event<Platform::SceneObject*, Platform::Vector3>;
  Touch* onTouch = nullptr;
  Touch* onTouchOrthographic = nullptr;
};

class Tooltip : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr int64_t kReopenGuardMs = 240;
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Handle<Platform::TextLabel> text_;
  Platform::Handle<Platform::CanvasGroup> canvasGroup_;
  Platform::Handle<Platform::RectTransform> rectTransform_;
  TouchEvents touches;
  // The localized text of the label's key.
  std::function<std::string()> localizationText;

  void Init();
  void ShowTooltip(const std::string& text);
  void Hide();
  void SetText(const std::string& text);
  void SetPosition(float x, float y);
  bool IsShowing() const { return isShowing_; }
  bool runningShowAnimation() const { return runningShowAnimation_; }
  bool runningHideAnimation() const { return runningHideAnimation_; }
  std::string GetLocalizationText() const { return localizationText ? localizationText() : std::string{}; }
  void OnTouch(Platform::SceneObject* target, Platform::Vector3 point);
  void Destroy();
  std::string ClassName() const override { return "Tooltip"; }

 protected:
  void OnDestroy() override;

 private:
  Platform::Routine ShowRoutine(std::string text);
  Platform::Routine HideRoutine();
  void Subscribe();
  void Unsubscribe();
  void SetOpacity(float a);

  Platform::RoutineHandle routine_;
  bool runningShowAnimation_ = false, runningHideAnimation_ = false, isShowing_ = false;
  std::optional<int64_t> lastHide_;
  bool isNotDestroyedHardcode_ = true;
  Platform::Subscription touch_, touchOrtho_;
};

class TooltipDialog : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr double MIN_INTERVAL = 300;
  Platform::Handle<Platform::SceneObject> container_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  TouchEvents touches;
  // The application's shared routine host (the delayed hide outlives the panel's own state).
  RoutineManager* routineHost = nullptr;
  std::function<void(const std::string&)> soundPlayer;

  virtual void Destroy();
  virtual void Show(Platform::Vector3 position);
  virtual void Show();
  virtual void SetPosition(Platform::Vector3 position);
  virtual void OnTouch(Platform::SceneObject* target, Platform::Vector3 point);
  void ShowForSeconds(float seconds, float delay);
  void Hide();
  void PlaySound(const std::string& key);
  void SetLockState(bool isLocked);
  bool isShown() const { return isShown_; }
  bool isLocked() const { return isLocked_; }
  std::string ClassName() const override { return "TooltipDialog"; }

 private:
  Platform::Routine DelayedHide(float seconds, float delay);
  std::optional<double> lastShown_;
  bool isShown_ = false, isLocked_ = false;
  Platform::RoutineHandle delayed_;
  Platform::Subscription touch_;
};

class GameTooltip : public Corvanta::Core::Structure::BaseComponent {
 public:
  void Init(TouchEvents touches) { touches_ = touches; }
  virtual void Destroy();
  std::string ClassName() const override { return "GameTooltip"; }

 protected:
  void OnEnable() override;
  void OnTouch();

 private:
  void Unsubscribe();
  TouchEvents touches_;
  std::optional<int64_t> lastHide_;
  Platform::Subscription touch_, touchOrtho_;
};

}  // namespace Tillbrook::Game
