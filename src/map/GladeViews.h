#pragma once
// The glade's state views: the progress plate (a star bar with its counter, the crop icon and the
// middle-prize marker), the lock overlay, and the container that switches between them by the
// glade's record (locked, filling, complete). The plate and the lock are animated views: each of
// their clips ends with the completion label, and a step that waits for a clip is called back only
// when that label arrives, so a missing clip or an inactive view never holds the map's queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
class RectTransform;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DesaturateOverlayController;
class Tooltip;
class UserGladeData;

// Builds the timed clips of the glade views in code: a clip of the given length whose curves move
// the object's opacity and scale, ending with the completion label.
namespace GladeClips {
// `reportsEnd`: the clip ends with the completion label (for a view that waits for it).
void Add(Platform::ClipPlayer& player, const std::string& name, float seconds, float alphaFrom, float alphaTo, float scaleFrom,
         float scaleTo, float scaleMiddle = -1, bool reportsEnd = true);
}  // namespace GladeClips

// Waits for the first label an animated view reports; calls back only for the completion label.
class GladeClipWait {
 public:
  ~GladeClipWait() { Cancel(); }
  void Listen(EventableAnimation& view, std::function<void()> onCompleted);
  void Cancel();

 private:
  Platform::Handle<EventableAnimation> view_;
  Platform::HandlerId id_ = 0;
};

// The progress plate of an unlocked glade.
class GladeProgressState : public EventableAnimation {
 public:
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* UPDATE_PROGRESS = "UpdateProgress";
  static constexpr const char* COMPLETE = "Complete";
  static constexpr const char* ADD_STAR = "AddStar";
  static constexpr const char* MIDDLE_REWARD = "MiddleReward";

  Platform::Handle<Platform::ClipPlayer> plateAnimation_;
  Platform::Handle<Platform::SceneObject> star_;
  Platform::Handle<Platform::Image> image_;
  Platform::Handle<Platform::RectTransform> barFill_;
  Platform::Handle<Platform::TextLabel> counter_;
  Platform::Handle<Platform::CanvasGroup> canvasGroup_;
  Platform::Handle<Platform::SceneObject> middlePrize_;
  // Opened by a tap on the middle prize: what the glade gives half-way.
  Platform::Handle<Tooltip> middleRewardsTooltip_;
  float barWidth = 0;
  float barSeconds = 0.5f;

  // The plate under the glade's object, with its clips.
  static GladeProgressState* Build(Platform::SceneObject& parent, Platform::Vector2 at, Platform::Vector2 size);

  void Init(Platform::Color cropColor, const std::vector<RewardData>& middleRewardsDatas);
  void SetProgress(int32_t value, int32_t total);
  void ShowProgressAnimated(int32_t value, int32_t total, std::function<void()> callback);
  void ShowComplete(std::function<void()> callback);
  void Appear(std::function<void()> callback);
  void Show() override;
  void Hide() override;
  void PlayStarsAnimation();
  void ShowMiddleReward();
  void ResetState();
  // A tap on the middle prize opens its tooltip with the middle rewards; a second tap closes it.
  void OnMiddleRewardClick();
  void Destroy() override;

  Platform::RectTransform* GetBounds() const;
  // What the plate shows: its counter text and its bar's fill (0..1).
  std::string CounterText() const;
  float BarFill() const { return fill_; }
  bool HasMiddleProgressReward() const { return hasMiddleProgressReward_; }
  const std::string& LastClip() const { return lastClip_; }
  std::string ClassName() const override { return "GladeProgressState"; }

 protected:
  void OnDestroy() override;

 private:
  void ApplyFill(float fill);
  void SetProgressNow(int32_t value, int32_t total);
  void SetCounter(int32_t value, int32_t total);
  bool Play(const std::string& clip, std::function<void()> callback);
  Platform::Routine MoveBar(float from, float to, int32_t value, int32_t total);

  bool hasMiddleProgressReward_ = false;
  std::vector<RewardData> middleRewardsDatas_;
  GladeClipWait wait_;
  Platform::RoutineHandle bar_;
  float fill_ = 0;
  int32_t barValue_ = -1, barTotal_ = -1;
  std::string lastClip_;
};

// The lock over a glade not yet reached.
class GladeLockState : public EventableAnimation {
 public:
  static constexpr const char* UNLOCK = "Unlock";

  Platform::Handle<Platform::Button> button_;
  Platform::Handle<Platform::CanvasGroup> canvasGroup_;
  Platform::Handle<Platform::TextLabel> label_;
  // Opened by a tap on the lock with its own text; a second tap closes it.
  Platform::Handle<Tooltip> tooltip_;
  std::vector<Platform::Handle<Platform::ClipPlayer>> Animations;

  // The padlock at its full size, and its caption under it.
  static constexpr Platform::Vector2 kPadlockSize{150, 170};
  static constexpr float kLockTextHeight = 70, kLockTextGap = 12;
  // Over a glade of `size` (the veil over all of it); the padlock and its caption between the
  // heights `figureTop` and `figureBottom` from the glade's centre, made smaller to fit.
  static GladeLockState* Build(Platform::SceneObject& parent, Platform::Vector2 size, float figureTop, float figureBottom);

  void Init(bool isFirstLockedGlade);
  void Show() override;
  void Hide() override;
  void OnClick();
  void ShowUnlockAnimation(std::function<void()> callback);
  bool Shown() const { return shown_; }
  std::string ClassName() const override { return "GladeLockState"; }

 protected:
  void OnDestroy() override;

 private:
  GladeClipWait wait_;
  std::function<void()> callback_;
  bool shown_ = false;
};

// Switches a glade between locked, filling and complete.
class GladeStateContainer : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<GladeLockState> lockState;
  Platform::Handle<GladeProgressState> progressState;
  // The grey-out of the glade's ground: all grey while locked, coloured up to the glade's progress
  // while it fills, gone once complete.
  Platform::Handle<DesaturateOverlayController> desaturate_;

  void Init(std::shared_ptr<UserGladeData> gladeData, bool isFirstLockedGlade, bool isLastUnlocked, Platform::Color cropColor);
  void UpdateView();
  // The lock's text and tooltip in the language shown now.
  void RefreshTexts();
  void SetCompleted();
  void SetLocked(bool locked, bool isFirstLockedGlade);
  void SetProgress(int32_t value, int32_t total);
  void SetProgressAnimated(int32_t value, int32_t total, bool showMiddleReward, std::function<void()> callback);
  void ShowComplete(std::function<void()> callback);
  void ShowMiddleReward();
  void ShowUnlockAnimation(std::function<void()> callback);
  void PlayStarsAnimation();
  void PlayStarsAnimationEnd() {}

  Platform::RectTransform* GetBounds() const;
  Platform::SceneObject* GetStarsTarget() const;
  // Whether the glade shows its complete look (the plate and the lock gone).
  bool ShowsCompleted() const { return showsCompleted_; }
  // A glade completed by the last round keeps its plate until its completion has been played.
  void SetCompletionShown(bool shown) { completionShown_ = shown; }
  bool IsLocked() const;
  std::string ClassName() const override { return "GladeStateContainer"; }

 private:
  void ApplyOverlay(bool on);
  void FillOverlay(int32_t value, int32_t total);
  std::shared_ptr<UserGladeData> gladeData_;
  std::function<void()> callback_;
  bool isFirstLockedGlade_ = false;
  bool isLastUnlocked_ = false;
  bool showsCompleted_ = false;
  bool completionShown_ = true;
};

}  // namespace Tillbrook::Game
